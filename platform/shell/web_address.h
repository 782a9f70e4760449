#pragma once

// Whether text is an address we let the browser open: "http://" or "https://" (scheme in any
// case) followed by something, with no control character anywhere. This is what keeps an
// address from being read as an option of the launcher or from naming a local file or script.
bool IsWebAddress(const char* text);
