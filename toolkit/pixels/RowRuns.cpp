/*
 * Splits a 32-bit picture into runs of equal pixels, row by row, so that Paint can copy from ready
 * one-colour lines instead of from the picture. The constructor does all the scanning and leaves
 * no runs when there are too many runs or colours. Paint relies on a scan that finished, since it
 * looks rows up without checking.
 */
#include "RowRuns.h"

#include <QImage>
#include <algorithm>
#include <cstring>

namespace {

// Runs longer than this on average are painted faster than the pixels are
// copied; a picture with shorter ones keeps being copied.
constexpr TCoord ShortestAverageRun = 16;
// A line is kept for each colour; a picture of more colours keeps being copied.
constexpr std::size_t MostColours = 16;

} // namespace

TRowRuns::TRowRuns(const QImage& Picture) : Width(Picture.width()) {
    // A 100 by 50 picture may have 312 runs; needing a 313th ends the scan.
    const TCoord MostRuns = static_cast<TCoord>(Width) * Picture.height() / ShortestAverageRun;
    std::vector<std::uint32_t> Colours;
    std::vector<std::size_t> Starts;
    Starts.reserve(Picture.height() + 1);
    for (int Y = 0; Y < Picture.height(); ++Y) {
        Starts.push_back(Runs.size());
        const auto* Row = reinterpret_cast<const std::uint32_t*>(Picture.constScanLine(Y));
        for (TCoord X = 0; X < Width; ++X) {
            // Column 0 starts a run even if the colour continues, so no run crosses rows.
            if (X > 0 && Row[X] == Row[X - 1]) {
                continue;
            }
            auto Known = std::find(Colours.begin(), Colours.end(), Row[X]);
            if (Known == Colours.end()) {
                if (Colours.size() == MostColours) {
                    Runs = {};
                    return;
                }
                Colours.push_back(Row[X]);
                Known = Colours.end() - 1;
            }
            if (static_cast<TCoord>(Runs.size()) == MostRuns) {
                Runs = {};
                return;
            }
            Runs.push_back({X, static_cast<std::size_t>(Known - Colours.begin())});
        }
    }
    // This extra entry ends the last row, so Paint can read RowStarts one past any row.
    Starts.push_back(Runs.size());
    RowStarts = std::move(Starts);
    for (const std::uint32_t Colour : Colours) {
        Lines.emplace_back(Width, Colour);
    }
}

void TRowRuns::Paint(const TPixels& Target, const TRect& Area, TCoord X, TCoord Y) const {
    // Area is in Target's coordinates and must lie within both Target and the picture placed at X,
    // Y; nothing is clipped here.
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
            // With runs at 0, 5 and 12 and Left 7, the first copy covers columns 7 to 11.
            const TCoord To = std::min(Run + 1 == Last ? Width : (Run + 1)->Left, Right);
            std::memcpy(Out, Lines[Run->Colour].data(), (To - From) * sizeof(std::uint32_t));
            Out += To - From;
            From = To;
        }
    }
}
