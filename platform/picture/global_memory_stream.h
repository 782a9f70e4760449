#pragma once

#include "platform/picture/stream.h"

// A stream over the bytes of a global memory block (its whole GlobalSize), positioned at the
// start. The stream keeps the block locked while it lives. With deleteOnRelease TRUE the
// stream takes the block over and frees it when its last reference is released; otherwise the
// caller keeps the block alive until then and frees it itself.
//
// Results: S_OK with *stream set; E_POINTER without stream; E_INVALIDARG when the block is not
// a live global memory block (the block is then not freed, even with deleteOnRelease TRUE,
// and stays the caller's); E_OUTOFMEMORY.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream);
