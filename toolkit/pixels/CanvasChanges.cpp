#include "CanvasChanges.h"

#include <algorithm>
#include <utility>

namespace {

// Lists of drawn rectangles longer than this are merged into one, so that
// their cost stays bounded however much is drawn between two looks.
constexpr std::size_t MostRectangles = 256;

TRect Bounding(const TRect& A, const TRect& B) {
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

// A shape's dots, lines and fill overlap one another; kept as one bounding
// box, their pixels are copied back and compared once, not once for each.
void Add(std::vector<TRect>& Rects, const TRect& Rect) {
    for (TRect& Kept : Rects) {
        if (Kept.Left < Rect.Right && Rect.Left < Kept.Right && Kept.Top < Rect.Bottom &&
            Rect.Top < Kept.Bottom) {
            Kept = Bounding(Kept, Rect);
            return;
        }
    }
    if (Rects.size() < MostRectangles) {
        Rects.push_back(Rect);
        return;
    }
    TRect All = Rect;
    for (const TRect& R : Rects) {
        All = Bounding(All, R);
    }
    Rects.assign(1, All);
}

} // namespace

void TCanvasChanges::Drew(const TRect& Area) {
    Add(Now.DrawnOn, Area);
    Add(DrawnSinceShown, Area);
}

void TCanvasChanges::NewBackground(const TBackground& Background) {
    Now = {Background, {}};
    DrawnSinceShown.clear();
    NewBackgroundSinceShown = true;
}

void TCanvasChanges::NewBackground(const TBackground& Background,
                                   const std::vector<TRect>& Changed) {
    Now = {Background, {}};
    // Since the last look the pixels changed where they were drawn on and
    // where this background differs; after a fill or another background
    // since then, the backgrounds tell what changed, as before.
    if (!NewBackgroundSinceShown) {
        for (const TRect& Rect : Changed) {
            Add(DrawnSinceShown, Rect);
        }
    }
}

void TCanvasChanges::DeferFill(std::uint32_t Rgb) {
    if (!PendingFill) {
        UnderPendingFill = Now;
    }
    PendingFill = Rgb;
    NewBackground({TBackground::Fill, Rgb});
}

std::optional<std::uint32_t> TCanvasChanges::TakePendingFill() {
    return std::exchange(PendingFill, std::nullopt);
}

std::vector<TRect> TCanvasChanges::AreasToRedraw(const TBackground& Background,
                                                 const TRect& Whole) {
    const TLayers& Held = PendingFill ? UnderPendingFill : Now;
    PendingFill.reset();
    if (SoleWriter && Held.Background.SamePixelsAs(Background)) {
        return Held.DrawnOn;
    }
    return {Whole};
}

std::vector<TRect> TCanvasChanges::TakeChanges(const TRect& Whole) {
    std::vector<TRect> Changes;
    if (!NewBackgroundSinceShown) {
        Changes = DrawnSinceShown;
    } else if (Now.Background.SamePixelsAs(Shown.Background)) {
        // Both pictures are the same background with some drawing on top.
        Changes = Shown.DrawnOn;
        Changes.insert(Changes.end(), Now.DrawnOn.begin(), Now.DrawnOn.end());
    } else {
        Changes.push_back(Whole);
    }
    Shown = Now;
    DrawnSinceShown.clear();
    NewBackgroundSinceShown = false;
    return Changes;
}
