#pragma once

// What the tray icon tests fill in as the programs do: the icon record with the 88-byte size,
// and a plain icon to show.

#include "platform/gdi/icons.h"
#include "platform/shell/notify_icon.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

inline NOTIFYICONDATAA TrayRecord(HWND owner, UINT id, UINT callback, HICON icon,
                                  const std::string& tip,
                                  UINT flags = NIF_MESSAGE | NIF_ICON | NIF_TIP) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    data.uID = id;
    data.uFlags = flags;
    data.uCallbackMessage = callback;
    data.hIcon = icon;
    std::strncpy(data.szTip, tip.c_str(), sizeof data.szTip - 1);
    return data;
}

// A 32 x 32 icon drawn wholly in one colour; the caller destroys it.
inline HICON SolidTrayIcon(std::uint32_t colour) {
    return CreateIconFromSurfaces(std::make_shared<Surface>(32, 32, colour),
                                  std::make_shared<Surface>(32, 32, 0xFF000000u), true,
                                  POINT{16, 16});
}
