#pragma once

#include "Geometry.h"

#include <QImage>
#include <QRect>
#include <vector>

// What a window last showed of a picture, and how the picture differs from
// it now. The window repaints only those pixels: a picture drawn afresh
// every frame often differs from the last in a few small places.
class TShownPicture {
public:
    // What was shown is kept in Memory while that has the picture's size,
    // and in memory of its own otherwise. Memory's pixels need not be set.
    explicit TShownPicture(const QImage& Picture, QImage Memory = {});

    // Separate rectangles holding every pixel that differs from what was
    // shown, each tight around its changes, or the whole picture when its
    // size changed; from now on the picture counts as shown. Only the
    // touched rectangles are looked at, so they must hold every pixel drawn
    // since the last call.
    std::vector<QRect> TakeChanges(const std::vector<TRect>& Touched);

private:
    const QImage& Picture;
    QImage Shown;
    bool Known = false;

    void CopyToShown(const QRect& Area);
    void FindChanges(const QRect& Area, std::vector<QRect>& Changes) const;
};
