#pragma once

// The pixel rows of the closed figures, as one span per row. Internal to the drawing layer.
//
// An ellipse inside a w x h box holds the pixels whose centres lie inside the ellipse that
// touches the box's edges (a row that would be empty keeps its middle pixel, so outlines stay
// closed). A round rectangle is a w x h box whose corners are the quarters of a cw x ch
// ellipse. Spans are inclusive and relative to the box's top-left pixel.

#include <utility>
#include <vector>

using Span = std::pair<int, int>; // first > second: no pixel

std::vector<Span> EllipseSpans(int width, int height);
std::vector<Span> RectSpans(int width, int height);
std::vector<Span> RoundRectSpans(int width, int height, int cornerWidth, int cornerHeight);

// What is left of a convex figure when a pen of the given width draws its outline inside it:
// a pixel is inside when every pixel within that many steps left, right, up or down (a
// diamond) belongs to the figure. Figure minus interior is the outline.
std::vector<Span> InteriorSpans(const std::vector<Span>& figure, int penWidth);
