// Feeds arbitrary bytes to every resource template parser; whatever parses must write back
// to the same bytes.
#include "platform/base/accelerator_table.h"
#include "platform/base/dialog_template.h"
#include "platform/base/menu_template.h"
#include "platform/base/toolbar_template.h"
#include "platform/base/version_template.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// An input the parser refuses passes unchecked. One it accepts must serialize to exactly the bytes
// given, so a parser that normalises a value or ignores a trailing byte is caught.
template <typename Parse, typename Serialize>
void RoundTrip(const std::uint8_t* data, std::size_t size, Parse parse, Serialize serialize) {
    auto parsed = parse(data, size);
    if (parsed && serialize(*parsed) != std::vector<BYTE>(data, data + size)) {
        // Ends the process, since a crash is what makes the fuzzer report and keep the input.
        __builtin_trap();
    }
}

} // namespace

// The input isn't sorted by layout, so all five parsers get the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RoundTrip(data, size, ParseDialogTemplate, SerializeDialogTemplate);
    RoundTrip(data, size, ParseMenuTemplate, SerializeMenuTemplate);
    RoundTrip(data, size, ParseAcceleratorTable, SerializeAcceleratorTable);
    RoundTrip(data, size, ParseToolbarTemplate, SerializeToolbarTemplate);
    RoundTrip(data, size, ParseVersionTemplate, SerializeVersionTemplate);
    return 0;
}
