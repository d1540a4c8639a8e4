#pragma once

#include "Geometry.h"
#include "Raster.h"

#include <cstdint>
#include <vector>

class QImage;

// A picture's rows as runs of one colour. A background drawn again on every
// tick is copied back from these where it was drawn on: the runs of a plain
// picture, such as the road, stay in the cache, where its pixels would have
// to be read from memory again every time.
class TRowRuns {
public:
    // The runs of Picture, a 32-bit picture, unless they would be too many or
    // of too many colours to be worth it, in which case Plain() is false.
    explicit TRowRuns(const QImage& Picture);

    bool Plain() const { return !RowStarts.empty(); }
    // Paints Area of Target as the picture drawn with its top left corner at
    // (X, Y) paints it; Area lies within both, and the runs are Plain().
    void Paint(const TPixels& Target, const TRect& Area, TCoord X, TCoord Y) const;

private:
    struct TRun {
        TCoord Left; // the run reaches to the next one's left, or to the row's end
        std::size_t Colour;
    };
    TCoord Width = 0;
    std::vector<TRun> Runs;
    // Where each row's runs begin in Runs, and one past the last row.
    std::vector<std::size_t> RowStarts;
    // A whole row of each colour, copied from as a run is painted: a copy
    // from a line that stays in the cache is faster than filling pixel by pixel.
    std::vector<std::vector<std::uint32_t>> Lines;
};
