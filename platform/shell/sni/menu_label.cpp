/*
 * Builds the label in one pass, looking one character ahead at each '&'.
 */
#include "platform/shell/sni/menu_label.h"

std::string MenuLabelFromText(const std::string& text) {
    std::string label;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        char c = text[i];
        if (c == '_') {
            label += "__";
        } else if (c != '&') {
            label += c;
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            label += '&';
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] != '\t') {
            // An '&' at the end or just before the tab marks nothing and is dropped.
            label += '_';
        }
    }
    return label;
}
