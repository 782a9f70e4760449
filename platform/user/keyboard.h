#pragma once

#include "platform/base/win_types.h"

// The key state kept from routed key events, and the character a key gives (a US layout:
// the programs only need digits, letters and control keys).
void SetKeyDown(UINT virtualKey, bool down);
bool CharacterForKey(UINT virtualKey, char* character);
