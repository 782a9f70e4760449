/*
 * Holds the lookup tables as function-local statics, each built at its first use, and drops
 * entries of destroyed menus.
 */
#include "xplook/menu_tables.h"

#include <vector>

CommandTextMap& CommandTexts() {
    static CommandTextMap table;
    return table;
}

PopupTextMap& PopupTexts() {
    static PopupTextMap table;
    return table;
}

CommandImageMap& CommandImages() {
    static CommandImageMap table;
    return table;
}

PopupImageMap& PopupImages() {
    static PopupImageMap table;
    return table;
}

namespace {

template <class Map> void PruneDead(Map& table) {
    // Dead keys are collected first and removed afterwards, so the table does not change while
    // ForEach walks it.
    std::vector<HMENU> dead;
    table.ForEach([&](HMENU key, const auto&) {
        if (!IsMenu(key)) {
            dead.push_back(key);
        }
    });
    for (HMENU key : dead) {
        table.RemoveKey(key);
    }
}

} // namespace

void PruneDeadPopupEntries() {
    PruneDead(PopupTexts());
    PruneDead(PopupImages());
}
