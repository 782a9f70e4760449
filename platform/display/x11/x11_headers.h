#pragma once

// Every X header of the backend, included through here only: Xlib names its connection type
// `Display`, which is the layer's accessor for the running display, so Xlib's type is renamed
// XDisplay while its headers are read.

#define Display XDisplay
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#undef Display
