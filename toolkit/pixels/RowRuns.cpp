#include "RowRuns.h"

#include <QImage>
#include <algorithm>

namespace {

// Runs longer than this on average are painted faster than the pixels are
// copied; a picture with shorter ones keeps being copied.
constexpr TCoord ShortestAverageRun = 16;

} // namespace

TRowRuns::TRowRuns(const QImage& Picture) : Width(Picture.width()) {
    const TCoord Most = static_cast<TCoord>(Width) * Picture.height() / ShortestAverageRun;
    std::vector<std::size_t> Starts;
    Starts.reserve(Picture.height() + 1);
    for (int Y = 0; Y < Picture.height(); ++Y) {
        Starts.push_back(Runs.size());
        const auto* Row = reinterpret_cast<const std::uint32_t*>(Picture.constScanLine(Y));
        for (TCoord X = 0; X < Width; ++X) {
            if (X == 0 || Row[X] != Row[X - 1]) {
                if (static_cast<TCoord>(Runs.size()) == Most) {
                    Runs = {};
                    return;
                }
                Runs.push_back({X, Row[X]});
            }
        }
    }
    Starts.push_back(Runs.size());
    RowStarts = std::move(Starts);
}

void TRowRuns::Paint(const TPixels& Target, const TRect& Area, TCoord X, TCoord Y) const {
    const TCoord Left = Area.Left - X, Right = Area.Right - X;
    for (TCoord Row = Area.Top; Row < Area.Bottom; ++Row) {
        const auto First = Runs.begin() + RowStarts[Row - Y];
        const auto Last = Runs.begin() + RowStarts[Row - Y + 1];
        // The last run that starts at or before Left.
        auto Run = std::upper_bound(First, Last, Left,
                                    [](TCoord Column, const TRun& R) { return Column < R.Left; }) -
                   1;
        std::uint32_t* Out = &Target.At(Area.Left, Row);
        for (TCoord From = Left; From < Right; ++Run) {
            const TCoord To = std::min(Run + 1 == Last ? Width : (Run + 1)->Left, Right);
            Out = std::fill_n(Out, To - From, Run->Rgb);
            From = To;
        }
    }
}
