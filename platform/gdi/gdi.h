#pragma once

// The drawing layer in one include: device contexts, objects, drawing, blits, regions,
// system colours and metrics.

#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw_state.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/rect_functions.h"
#include "platform/gdi/regions.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/system_metrics.h"
