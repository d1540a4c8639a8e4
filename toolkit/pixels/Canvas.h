#pragma once

#include "CanvasChanges.h"
#include "Colors.h"
#include "Geometry.h"

#include <functional>
#include <string>
#include <vector>

class QImage;
class TGraphic;

enum class TBrushStyle { bsSolid, bsClear };
// Part of the game's defined interface: its robots set a solid pen and flood
// fill in surface mode. Solid and surface mode are the only kinds there are,
// so nothing reads either value.
enum class TPenStyle { psSolid };
enum class TFillStyle { fsSurface };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TFont {
    TColor Color = clBlack;
    int Size = 10;
};

// Draws on a 32-bit picture that someone else owns (an image control or a
// bitmap). Nothing is antialiased: every primitive paints whole pixels in
// exactly its colour, because whoever draws may read these pixels back.
class TCanvas {
public:
    // Picture must outlive the canvas and stay the same object: its owner
    // changes it only by assigning new contents to it, never by putting
    // another QImage in its place.
    //
    // SoleWriter: nothing but this canvas ever changes the picture, as with
    // an image control's; a bitmap's owner may load or resize it behind the
    // canvas. Such a canvas paints a fill of the whole picture only when
    // something looks at the pixels, and copies a bitmap drawn over the whole
    // picture again only where the picture differs from it.
    explicit TCanvas(QImage& Picture, bool SoleWriter = false);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    // Called after every change of the pixels, so that a window can repaint.
    std::function<void()> OnChange;

    int Width() const;
    int Height() const;

    void FillRect(const TRect& Rect);
    void MoveTo(TCoord X, TCoord Y);
    void LineTo(TCoord X, TCoord Y);
    void Line(TCoord X1, TCoord Y1, TCoord X2, TCoord Y2);
    // The bounds are whole pixels, but may lie beyond what TCoord holds, so
    // that a huge dot far away still covers what it reaches.
    void Ellipse(long double X1, long double Y1, long double X2, long double Y2);
    TColor Pixel(TCoord X, TCoord Y) const;
    void SetPixel(TCoord X, TCoord Y, TColor Color);
    void FloodFill(TCoord X, TCoord Y, TColor Color, TFillStyle Style);
    void TextOut(TCoord X, TCoord Y, const std::string& Text);
    void Draw(TCoord X, TCoord Y, const TGraphic& Graphic);
    void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);

    TCoord PenPosX() const { return PenX; }
    TCoord PenPosY() const { return PenY; }

    // Rectangles outside which the picture equals the picture of the last
    // call, so that a window can repaint just those.
    std::vector<TRect> TakeChanges();

    // Paints a deferred fill, so that the picture holds what was drawn.
    // Every operation here does it first; whoever reads the picture past the
    // canvas calls it too.
    void PaintPendingFill() const;

private:
    QImage& Picture;
    TCoord PenX = 0;
    TCoord PenY = 0;
    // Reading the pixels paints a deferred fill, which it records.
    mutable TCanvasChanges Changes;

    // Something was drawn within Touched, which may reach beyond the picture.
    void Drew(const TRect& Touched);
    void Notify();
};
