#pragma once

#include "platform/base/win_types.h"

// Pictures of the framework's resource module by id, as the programs' windows load them.
// Icons and cursors are shared (never destroyed by the caller); a bitmap is the caller's.
HICON AfxLoadIcon(UINT id);
HCURSOR AfxLoadCursor(UINT id);
HBITMAP AfxLoadBitmap(UINT id);
