/*
 * Checks MenuLabelFromText against a table: a single & becomes an underscore, && a plain &, a
 * literal underscore is doubled, and everything from the tab on is dropped, even if nothing
 * remains.
 */
#include "platform/shell/sni/menu_label.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuLabel, TurnsTheProgramsMnemonicsIntoUnderscores) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Open", "_Open"},
        {"S&top", "S_top"},
        {"E&xit", "E_xit"},
        {"Test Sound", "Test Sound"},
        {"Salt && Pepper", "Salt & Pepper"},
        {"snake_case", "snake__case"},
        {"&Undo\tCtrl+Z", "_Undo"},
        {"ends with &", "ends with "},
        {"&\tx", ""},
        {"\xec\xa2\x85\xeb\xa3\x8c(&X)", "\xec\xa2\x85\xeb\xa3\x8c(_X)"},
        {"", ""},
    };
    for (const auto& [text, label] : cases) {
        EXPECT_EQ(MenuLabelFromText(text), label) << text;
    }
}

} // namespace
