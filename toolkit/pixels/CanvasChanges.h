#pragma once

#include "Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

// What a canvas learns about its picture as it draws: where it drew since a
// window last looked, so that the window compares only there; and which
// background lies under the drawing, so that drawing the same background
// again costs only what was drawn on it since.
//
// A background is a drawing that covers the whole picture: a fill of one
// colour, or a bitmap at a place.
class TCanvasChanges {
public:
    struct TBackground {
        enum { Unknown, Fill, Bitmap } Kind = Unknown;
        std::int64_t Content = 0; // the colour, or the bitmap's content key
        TCoord X = 0, Y = 0;

        // Told apart by what they paint: equal only when they leave the same pixels.
        bool SamePixelsAs(const TBackground& Other) const {
            return Kind != Unknown && Kind == Other.Kind && Content == Other.Content &&
                   X == Other.X && Y == Other.Y;
        }
    };

    // SoleWriter: nothing but this canvas ever changes the picture, so what
    // is recorded here is the whole truth about its pixels. Only then may a
    // whole-picture fill wait, and a background drawn again be copied back
    // only where it was drawn on.
    explicit TCanvasChanges(bool SoleWriter) : SoleWriter(SoleWriter) {}

    // Something other than a background was drawn in Area, which lies in
    // the picture.
    void Drew(const TRect& Area);
    // A background now covers the whole picture.
    void NewBackground(const TBackground& Background);
    // The same, where the pixels differ from those there before only within
    // Changed.
    void NewBackground(const TBackground& Background, const std::vector<TRect>& Changed);

    // A whole-picture fill that the canvas paints only when something looks
    // at the pixels: when a sole writer is drawing.
    bool CanDeferFill() const { return SoleWriter; }
    void DeferFill(std::uint32_t Rgb);
    // The colour of a deferred fill not painted yet, which the caller paints
    // now; once.
    std::optional<std::uint32_t> TakePendingFill();

    // Where the pixels may differ from Background, which is about to be
    // drawn over the whole picture: all of it, unless the same background
    // lies under what was drawn since. A pending fill is dropped, as it
    // would be painted over.
    std::vector<TRect> AreasToRedraw(const TBackground& Background, const TRect& Whole);

    // Rectangles outside which the picture equals the picture of the last
    // call (the whole picture at the first call).
    std::vector<TRect> TakeChanges(const TRect& Whole);

private:
    // A background and where it was drawn on since.
    struct TLayers {
        TBackground Background;
        std::vector<TRect> DrawnOn;
    };

    const bool SoleWriter;
    TLayers Now;
    // What the pixels hold while a fill is pending: the layers before it.
    TLayers UnderPendingFill;
    std::optional<std::uint32_t> PendingFill;
    // The layers at the last TakeChanges, and what was drawn since then.
    TLayers Shown;
    std::vector<TRect> DrawnSinceShown;
    bool NewBackgroundSinceShown = true; // nothing is known before the first call
};
