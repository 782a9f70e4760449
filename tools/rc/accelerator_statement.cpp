/*
 * Turns the body of an accelerator table into the bytes that SerializeAcceleratorTable returns.
 * ReadEvent consumes the key of an entry, and ParseAccelerators then reads its command id and
 * options, because only the options tell whether the key is a character or a virtual key. Entries
 * keep the order of the script. A bad entry throws CompileError, so no partial table is returned.
 */
#include "platform/base/accelerator_table.h"
#include "tools/rc/script_parser.h"

#include <cctype>

namespace {

struct Event {
    bool fromText = false;
    bool control = false; // "^C"
    std::int64_t key = 0;
    SourcePosition where;
};

Event ReadEvent(ScriptParser& p) {
    Event event;
    event.where = p.in().Peek().where;
    if (p.in().Peek().kind != TokenKind::String) {
        event.key = p.NumberInRange(0, 0xFFFF, "key");
        return event;
    }
    const std::string text = p.Text();
    event.fromText = true;
    // "^C" and "^c" both give 'C' - '@' = 67 - 64 = 3, the control character. A lone "^" has size
    // 1 and is taken as an ordinary character below.
    if (text.size() == 2 && text[0] == '^' && std::isalpha(static_cast<unsigned char>(text[1]))) {
        event.control = true;
        event.key = std::toupper(static_cast<unsigned char>(text[1])) - '@';
    } else if (text.size() == 1) {
        event.key = static_cast<unsigned char>(text[0]);
    } else {
        throw CompileError(event.where, "accelerator key \"" + text +
                                            "\" must be one character or ^ and a letter");
    }
    return event;
}

} // namespace

std::vector<std::uint8_t> ParseAccelerators(ScriptParser& p) {
    std::vector<ACCEL> entries;
    p.ExpectBegin();
    while (!p.AcceptEnd()) {
        const Event event = ReadEvent(p);
        p.ExpectPunct(",");
        const auto command = static_cast<WORD>(p.NumberInRange(0, 0xFFFF, "command id"));
        BYTE flags = 0;
        bool ascii = false;
        // A comma promises an option, so a trailing one takes the next key or END as an option and
        // is refused.
        while (p.AcceptPunct(",")) {
            const Token option = p.in().Next();
            if (option.IsKeyword("VIRTKEY")) {
                flags |= FVIRTKEY;
            } else if (option.IsKeyword("ASCII")) {
                ascii = true;
            } else if (option.IsKeyword("NOINVERT")) {
                flags |= FNOINVERT;
            } else if (option.IsKeyword("SHIFT")) {
                flags |= FSHIFT;
            } else if (option.IsKeyword("CONTROL")) {
                flags |= FCONTROL;
            } else if (option.IsKeyword("ALT")) {
                flags |= FALT;
            } else {
                throw CompileError(option.where, "unknown accelerator option " + option.Describe());
            }
        }
        // Checked after the whole list, so options may come in any order.
        const bool virtualKey = (flags & FVIRTKEY) != 0;
        if (virtualKey && ascii) {
            throw CompileError(event.where, "an accelerator cannot be both VIRTKEY and ASCII");
        }
        // ALT is not tested here, as it may go with a character key.
        if (!virtualKey && (flags & (FSHIFT | FCONTROL))) {
            throw CompileError(event.where, "SHIFT and CONTROL need a VIRTKEY accelerator");
        }
        if (virtualKey && event.control) {
            throw CompileError(event.where, "a ^ key is a character: it cannot be VIRTKEY");
        }
        WORD key = static_cast<WORD>(event.key);
        // "a" with VIRTKEY becomes 65, the code of 'A'. A key written as a number is kept as it
        // is.
        if (virtualKey && event.fromText) {
            key = static_cast<WORD>(std::toupper(key)); // virtual keys of letters are capitals
        }
        entries.push_back(ACCEL{flags, key, command});
    }
    return SerializeAcceleratorTable(entries);
}
