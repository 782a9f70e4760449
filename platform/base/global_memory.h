#pragma once

#include "platform/base/win_types.h"

// Global memory blocks: a handle to a block of bytes that a producer fills and hands over to a
// consumer (a picture loader takes over a block a stream reader cut out). A fixed block's
// handle is its address; a moveable block's handle is a separate record that must be locked
// to reach the bytes. Blocks are freed only by GlobalFree.
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Returns null on success and the block itself when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
