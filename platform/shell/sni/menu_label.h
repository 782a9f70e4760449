#pragma once

#include <string>

// The label an exported menu entry shows for a program's menu text: '&' marks the mnemonic and
// becomes '_', "&&" is a plain '&', a plain '_' is doubled so that it stays one, and the
// accelerator text after a tab is left out (hosts draw no accelerator column).
std::string MenuLabelFromText(const std::string& text);
