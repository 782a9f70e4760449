#pragma once

#include "platform/picture/picture.h"
#include "platform/picture/stream.h"

// Reads `size` bytes of a picture from the stream's position (the rest of the stream when size
// is 0 or more than is left) and decodes them into a new picture object, which *object
// receives with one reference as the interface iid asks for (IID_IPicture or IID_IUnknown).
// GIF pictures are the first image of the file at its own size, with its transparency.
// runMode is accepted for the callers' sake and changes nothing.
//
// Results: S_OK; E_POINTER without stream or object; E_INVALIDARG for a negative size;
// CTL_E_INVALIDPICTURE for bytes that are no picture the loader decodes (unknown format,
// malformed, cut short); E_NOINTERFACE for another iid; E_OUTOFMEMORY; or the stream's
// failure. On failure *object is null and nothing is left allocated.
HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL runMode, REFIID iid, LPVOID* object);
