/*
 * Looks up registered resources through FindResourceA, SizeofResource, LoadResource and
 * LockResource and checks both the bytes handed out and the error codes of failed lookups. A
 * static table is registered before the tests run, and the parameterised cases then query it by
 * number, by name and by "#number" text. The last test passes handles that no lookup returned.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/module_path.h"
#include "platform/base/resource.h"
#include "platform/base/resource_table.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

const BYTE kBanner[] = {'G', 'I', 'F', '8', '9', 'a'};
const BYTE kNumbers[] = {1, 2, 3, 4};
const BYTE kNamed[] = {9};

// Each record gives the type first and the name second, while FindResourceA takes the name first.
// Between them the rows cover a text type with a numeric name, a numeric type with a numeric name,
// and a numeric type with a text name.
const ResourceRecord kRecords[] = {
    {"GIF", MAKEINTRESOURCEA(7168), kBanner, sizeof(kBanner)},
    {MAKEINTRESOURCEA(10), MAKEINTRESOURCEA(7139), kNumbers, sizeof(kNumbers)},
    {MAKEINTRESOURCEA(10), "TUNE", kNamed, sizeof(kNamed)},
};
const ResourceRegistrar kRegistrar(kRecords, std::size(kRecords));

// The first field becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct FindCase {
    const char* what;
    LPCSTR name;
    LPCSTR type;
    const BYTE* data;
    DWORD size;
};

class FindResourceTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindResourceTest, FindsByIdOrNameAndHandsOutTheBytes) {
    const FindCase& c = GetParam();
    HRSRC found = FindResourceA(GetModuleHandleA(nullptr), c.name, c.type);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), c.size);
    HGLOBAL loaded = LoadResource(nullptr, found);
    ASSERT_NE(loaded, nullptr);
    // This compares addresses, not contents: the pointer must be the registered array itself, not
    // a copy.
    EXPECT_EQ(LockResource(loaded), c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindResourceTest,
    testing::Values(FindCase{"named_type", MAKEINTRESOURCEA(7168), "GIF", kBanner, 6},
                    FindCase{"type_any_case", MAKEINTRESOURCEA(7168), "gif", kBanner, 6},
                    FindCase{"number_as_text", "#7168", "GIF", kBanner, 6},
                    FindCase{"rcdata", MAKEINTRESOURCEA(7139), RT_RCDATA, kNumbers, 4},
                    FindCase{"type_as_text", MAKEINTRESOURCEA(7139), "#10", kNumbers, 4},
                    FindCase{"named", "tune", RT_RCDATA, kNamed, 1}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.what); });

struct MissCase {
    const char* what;
    HMODULE module;
    LPCSTR name;
    LPCSTR type;
    DWORD error;
};

class MissingResourceTest : public testing::TestWithParam<MissCase> {};

TEST_P(MissingResourceTest, FailsWithTheCodeThatSaysWhy) {
    const MissCase& c = GetParam();
    // Clearing the code first keeps one left by an earlier call from passing as this lookup's
    // result.
    SetLastError(0);
    EXPECT_EQ(FindResourceA(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
}

// An arbitrary non-null value that stands for some other module; it is only compared or refused
// here, as no module was loaded to get it.
HMODULE ForeignModule() {
    return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x1234000));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingResourceTest,
    testing::Values(MissCase{"no_such_name", nullptr, MAKEINTRESOURCEA(7140), RT_RCDATA,
                             static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)},
                    MissCase{"text_is_not_the_id", nullptr, "7139", RT_RCDATA,
                             static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)},
                    MissCase{"no_such_type", nullptr, MAKEINTRESOURCEA(7168), "PNG",
                             static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND)},
                    MissCase{"other_module", ForeignModule(), MAKEINTRESOURCEA(7168), "GIF",
                             static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND)}),
    [](const testing::TestParamInfo<MissCase>& info) { return std::string(info.param.what); });

TEST(ResourceTest, HandlesThatWereNeverFoundAreRefused) {
    // A readable, zero-filled buffer that no lookup returned, so the refusal must come from the
    // handle not being a known record.
    BYTE notARecord[64] = {};
    auto stray = reinterpret_cast<HRSRC>(notARecord);
    SetLastError(0);
    EXPECT_EQ(LoadResource(nullptr, stray), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(nullptr, stray), 0u);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
}

} // namespace
