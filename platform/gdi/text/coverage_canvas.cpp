/*
 * Builds one run's coverage in a row-major buffer of one byte per pixel, indexed from the canvas's
 * top left corner. Put and Fill clip their input to the canvas, so callers may pass coordinates
 * that reach beyond it. Emit scans the finished buffer row by row and leaves it unchanged.
 */
#include "platform/gdi/text/coverage_canvas.h"

#include <algorithm>

CoverageCanvas::CoverageCanvas(int left, int top, int right, int bottom)
    : m_left(left), m_top(top), m_width(std::max(0, right - left)),
      m_height(std::max(0, bottom - top)),
      m_cells(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0) {}

void CoverageCanvas::Put(int x, int y, const std::uint8_t* coverage, int count) {
    const int row = y - m_top;
    if (row < 0 || row >= m_height) {
        return;
    }
    // Clips to indices into coverage: with m_left 10, m_width 5 and x 8, first is 2 and last at
    // most 7, which fills cells 0 to 4.
    const int first = std::max(0, m_left - x);
    const int last = std::min(count, m_left + m_width - x);
    std::uint8_t* cells = m_cells.data() + static_cast<std::size_t>(row) * m_width;
    for (int i = first; i < last; ++i) {
        std::uint8_t& cell = cells[x + i - m_left];
        cell = std::max(cell, coverage[i]);
    }
}

void CoverageCanvas::Fill(int left, int top, int right, int bottom) {
    left = std::max(left, m_left);
    right = std::min(right, m_left + m_width);
    top = std::max(top, m_top);
    bottom = std::min(bottom, m_top + m_height);
    // Clipping can put left past right, a range std::fill must not be given; an empty height
    // merely skips the loop.
    if (left >= right) {
        return;
    }
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* cells = m_cells.data() + static_cast<std::size_t>(y - m_top) * m_width;
        std::fill(cells + (left - m_left), cells + (right - m_left), std::uint8_t{255});
    }
}

void CoverageCanvas::Emit(IGlyphSink& sink, COLORREF colour) const {
    for (int row = 0; row < m_height; ++row) {
        const std::uint8_t* cells = m_cells.data() + static_cast<std::size_t>(row) * m_width;
        int x = 0;
        while (x < m_width) {
            if (cells[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_width && cells[x] != 0) {
                ++x;
            }
            sink.BlendCoverage(m_left + start, m_top + row, cells + start, x - start, colour);
        }
    }
}
