/*
 * Runs a table of small edits against a bare EditModel, with no window involved. A row gives the
 * starting text and a function that works the model through its own calls; the test makes a fresh
 * model per row, applies the digits-only flag and the text, runs the function, then compares text
 * and caret. Rows therefore cannot affect one another, and a new rule needs only a new row.
 */
#include "platform/user/controls/edit_model.h"

#include <gtest/gtest.h>

namespace {

// One edit as the user does it, and what the field holds afterwards.
struct Case {
    const char* name;
    bool digitsOnly;
    const char* start;
    void (*edit)(EditModel&);
    const char* text;
    // Counted in bytes of UTF-8: after one Hangul syllable it stands at 3.
    std::size_t caret;
};

const Case kCases[] = {
    {"typing replaces the whole selection", true, "500",
     [](EditModel& m) {
         m.SetSelection(0, -1);
         m.Insert("1");
     },
     "1", 1},
    {"digits only refuses a letter", true, "12",
     [](EditModel& m) {
         m.MoveCaret(EditModel::Move::End, false);
         m.Insert("a");
     },
     "12", 2},
    {"backspace at the start does nothing", false, "ab", [](EditModel& m) { m.DeleteBackward(); },
     "ab", 0},
    {"backspace removes a whole Hangul character", false, "가나",
     [](EditModel& m) {
         m.MoveCaret(EditModel::Move::End, false);
         m.DeleteBackward();
     },
     "가", 3},
    {"delete removes the character after the caret", false, "abc",
     [](EditModel& m) {
         m.MoveCaret(EditModel::Move::Right, false);
         m.DeleteForward();
     },
     "ac", 1},
    {"shift+arrows select, typing replaces", false, "abcd",
     [](EditModel& m) {
         m.MoveCaret(EditModel::Move::Right, false);
         m.MoveCaret(EditModel::Move::Right, true);
         m.MoveCaret(EditModel::Move::Right, true);
         m.Insert("X");
     },
     "aXd", 2},
    {"an arrow without shift collapses the selection", false, "abcd",
     [](EditModel& m) {
         m.SetSelection(1, 3);
         m.MoveCaret(EditModel::Move::Left, false);
         m.Insert("-");
     },
     "a-bcd", 2},
    {"a selection inside a character is moved to its start", false, "가",
     [](EditModel& m) {
         // Bytes 1 to 2 lie inside the three-byte character, so the selection falls back to its
         // start and x goes in front.
         m.SetSelection(1, 2);
         m.Insert("x");
     },
     "x가", 1},
    {"the limit refuses text past it", false, "abc",
     [](EditModel& m) {
         m.SetLimit(4);
         m.MoveCaret(EditModel::Move::End, false);
         // Three characters and two more would make 5, over the 4 allowed; the insertion is
         // refused whole, not cut to give abcd.
         m.Insert("de");
     },
     "abc", 3},
};

TEST(EditModel, EditsLeaveTheExpectedTextAndCaret) {
    for (const Case& c : kCases) {
        EditModel model;
        model.SetDigitsOnly(c.digitsOnly);
        model.SetText(c.start);
        c.edit(model);
        EXPECT_EQ(model.Text(), c.text) << c.name;
        EXPECT_EQ(model.Caret(), c.caret) << c.name;
        EXPECT_FALSE(model.HasSelection()) << c.name;
    }
}

} // namespace
