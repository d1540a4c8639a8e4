#pragma once

#include "Colors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QImage;
class TBitmap;

// Surface coordinates are whole pixels; they are 64-bit so that a robot far
// outside the picture still draws the visible part of its line correctly.
using TCoord = long long;

// Left and top are inside the rectangle, right and bottom are not.
struct TRect {
    TCoord Left = 0;
    TCoord Top = 0;
    TCoord Right = 0;
    TCoord Bottom = 0;
};

enum class TBrushStyle { bsSolid, bsClear };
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
// exactly its colour, because the game reads these pixels back.
class TCanvas {
public:
    // Picture must outlive the canvas and stay the same object: its owner
    // changes it only by assigning new contents to it, never by putting
    // another QImage in its place.
    //
    // PutsOffCovers: a fill of the whole picture is painted only when
    // something looks at the pixels, and a bitmap drawn over the whole
    // picture again copies only where the picture differs from it. Only for
    // a picture that nobody but this canvas changes, ever, as an image
    // control's: a bitmap's owner may load or resize it behind the canvas.
    explicit TCanvas(QImage& Picture, bool PutsOffCovers = false);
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
    void Draw(TCoord X, TCoord Y, const TBitmap& Bitmap);
    void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);

    TCoord PenPosX() const { return PenX; }
    TCoord PenPosY() const { return PenY; }

    // Rectangles outside which the picture equals the picture of the last
    // call, so that a window can repaint just those.
    std::vector<TRect> TakeChanges();

    // Paints a put-off fill, so that the picture holds what was drawn.
    // Every operation here does it first; whoever reads the picture past the
    // canvas calls it too.
    void Settle() const;

private:
    // The last drawing that covered the whole picture, told apart by what it
    // painted: two covers are equal only when they left the same pixels.
    struct TCover {
        enum { Unknown, Fill, Bitmap } Kind = Unknown;
        std::int64_t Content = 0; // the colour, or the bitmap's content key
        TCoord X = 0, Y = 0;
        bool SamePixelsAs(const TCover& Other) const {
            return Kind != Unknown && Kind == Other.Kind && Content == Other.Content &&
                   X == Other.X && Y == Other.Y;
        }
    };

    QImage& Picture;
    const bool PutsOffCovers;
    TCoord PenX = 0;
    TCoord PenY = 0;
    TCover Cover;
    std::vector<TRect> SinceCover; // touched since Cover was drawn
    TCover AskedCover;             // the same two at the last TakeChanges
    std::vector<TRect> AskedSinceCover;
    std::vector<TRect> SinceAsked;
    bool CoveredSinceAsked = true; // nothing is known before the first call
    // Otherwise Cover and SinceCover tell what the pixels hold; while a fill
    // is put off, these two do: the cover before it and what was drawn on it.
    TCover UnderFill;
    std::vector<TRect> SinceUnderFill;
    mutable bool FillPutOff = false;
    mutable std::uint32_t PutOffRgb = 0;

    void Changed(const TRect& Touched);
    void Covered(const TCover& NewCover);
};
