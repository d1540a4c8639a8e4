/*
 * Draws on a borrowed picture and records which parts were touched, so that TakeChanges can name
 * what to repaint. A drawing method has Settle paint any put-off fill, changes the pixels, then
 * reports to Changed, or to Covered when the whole picture was painted over. Changed adds a
 * rectangle to the record, while Covered starts the record afresh. With PutsOffCovers set, a full
 * fill waits for Settle, and drawing the same bitmap over everything restores only the touched
 * rectangles.
 */
#include "Canvas.h"

#include "Bitmap.h"
#include "Raster.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Taking bits() detaches a QImage that shares its pixels, which can move them, so the view is made
// anew for each drawing. The row stride is counted in pixels, not bytes.
TPixels PixelsOf(QImage& Picture) {
    return {reinterpret_cast<std::uint32_t*>(Picture.bits()), Picture.width(), Picture.height(),
            static_cast<int>(Picture.bytesPerLine() / sizeof(std::uint32_t))};
}

// Beyond this distance nothing a painter draws can reach the picture, and
// QPainter only takes int coordinates.
constexpr TCoord PainterRange = 1 << 24;

// Lists of touched rectangles longer than this are merged into one, so that
// their cost stays bounded however much is drawn between two repaints.
constexpr std::size_t MostTouched = 256;

// Keeps sums of coordinates from overflowing; far beyond any picture.
TCoord Near(TCoord Value) {
    constexpr TCoord Limit = TCoord{1} << 62;
    return std::clamp(Value, -Limit, Limit);
}

TRect Bounding(const TRect& A, const TRect& B) {
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

// A car's dots, lines and fill overlap one another; kept as one bounding
// box, their pixels are copied back and compared once, not once for each.
void Add(std::vector<TRect>& Rects, const TRect& Rect) {
    for (TRect& Kept : Rects) {
        if (Kept.Left < Rect.Right && Rect.Left < Kept.Right && Kept.Top < Rect.Bottom &&
            Rect.Top < Kept.Bottom) {
            // With {0, 0, 4, 4} kept, {3, 3, 6, 6} widens it to {0, 0, 6, 6}, while {4, 0, 8, 4}
            // only touches its edge and stays separate. The widened box is not checked against the
            // others, so kept rectangles may overlap.
            Kept = Bounding(Kept, Rect);
            return;
        }
    }
    if (Rects.size() < MostTouched) {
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

TCanvas::TCanvas(QImage& Picture, bool PutsOffCovers)
    : Picture(Picture), PutsOffCovers(PutsOffCovers) {}

void TCanvas::Settle() const {
    if (!FillPutOff) {
        return;
    }
    // Cover stays as it is: FillRect recorded the fill when putting it off, and here the pixels
    // only catch up with that record.
    FillPutOff = false;
    FillRectPixels(PixelsOf(Picture), {0, 0, Width(), Height()}, PutOffRgb);
}

int TCanvas::Width() const {
    return Picture.width();
}
int TCanvas::Height() const {
    return Picture.height();
}

// The rectangle is cut to the picture before it is kept. OnChange is called even when nothing of
// it remains.
void TCanvas::Changed(const TRect& Touched) {
    const TRect Cut{std::max<TCoord>(Touched.Left, 0), std::max<TCoord>(Touched.Top, 0),
                    std::min<TCoord>(Touched.Right, Width()),
                    std::min<TCoord>(Touched.Bottom, Height())};
    if (Cut.Left < Cut.Right && Cut.Top < Cut.Bottom) {
        Add(SinceCover, Cut);
        Add(SinceAsked, Cut);
    }
    if (OnChange) {
        OnChange();
    }
}

void TCanvas::Covered(const TCover& NewCover) {
    Cover = NewCover;
    SinceCover.clear();
    SinceAsked.clear();
    // SinceAsked no longer tells the whole difference after this, so TakeChanges has to compare
    // the covers instead.
    CoveredSinceAsked = true;
    if (OnChange) {
        OnChange();
    }
}

std::vector<TRect> TCanvas::TakeChanges() {
    Settle();
    std::vector<TRect> Changes;
    if (!CoveredSinceAsked) {
        Changes = SinceAsked;
    } else if (Cover.SamePixelsAs(AskedCover)) {
        // Both pictures are the same cover with some drawing on top.
        Changes = AskedSinceCover;
        // If a car stood at {10, 10, 20, 20} at the last call and stands at {15, 10, 25, 20} on
        // the same cover now, both places are returned: the first to wipe the old car, the second
        // to show the new one.
        Changes.insert(Changes.end(), SinceCover.begin(), SinceCover.end());
    } else {
        // An unknown cover equals none, so the first call always ends up here or finds the cover
        // drawn since unmatched.
        Changes.push_back({0, 0, Width(), Height()});
    }
    AskedCover = Cover;
    AskedSinceCover = SinceCover;
    SinceAsked.clear();
    CoveredSinceAsked = false;
    return Changes;
}

void TCanvas::FillRect(const TRect& Rect) {
    if (Brush.Style == TBrushStyle::bsClear) {
        return;
    }
    const std::uint32_t Rgb = ToRgb(Brush.Color);
    if (Rect.Left <= 0 && Rect.Top <= 0 && Rect.Right >= Width() && Rect.Bottom >= Height()) {
        if (PutsOffCovers) {
            // A second fill in a row must not overwrite these: the pixels are still those from
            // before the first one, and Draw relies on UnderFill describing them.
            if (!FillPutOff) {
                UnderFill = Cover;
                SinceUnderFill = SinceCover;
            }
            FillPutOff = true;
            PutOffRgb = Rgb;
        } else {
            FillRectPixels(PixelsOf(Picture), Rect, Rgb);
        }
        Covered({TCover::Fill, Rgb});
        return;
    }
    // Painted later, the waiting fill would wipe out this smaller one.
    Settle();
    FillRectPixels(PixelsOf(Picture), Rect, Rgb);
    Changed(Rect);
}

void TCanvas::MoveTo(TCoord X, TCoord Y) {
    PenX = X;
    PenY = Y;
}

void TCanvas::LineTo(TCoord X, TCoord Y) {
    Settle();
    LinePixels(PixelsOf(Picture), PenX, PenY, X, Y, Pen.Width, ToRgb(Pen.Color));
    // The margin covers the pen's width, and the extra 1 is there because right and bottom lie
    // outside. A line from (10, 10) to (20, 10) with width 1 touches {9, 9, 22, 12}.
    const TCoord Reach = std::max(Pen.Width, 1);
    const TRect Touched{Near(std::min(PenX, X)) - Reach, Near(std::min(PenY, Y)) - Reach,
                        Near(std::max(PenX, X)) + Reach + 1, Near(std::max(PenY, Y)) + Reach + 1};
    // The pen moves only after Touched has used its old position, and the next LineTo continues
    // from here.
    MoveTo(X, Y);
    Changed(Touched);
}

void TCanvas::Line(TCoord X1, TCoord Y1, TCoord X2, TCoord Y2) {
    MoveTo(X1, Y1);
    LineTo(X2, Y2);
}

void TCanvas::Ellipse(long double X1, long double Y1, long double X2, long double Y2) {
    Settle();
    EllipsePixels(PixelsOf(Picture), {X1, Y1, X2, Y2}, Brush.Style == TBrushStyle::bsSolid,
                  ToRgb(Brush.Color), ToRgb(Pen.Color));
    // The bounds are clamped while still long double, since converting a value TCoord cannot hold
    // is undefined. In a picture 100 wide, 1e30 becomes 101, which Changed then cuts to 100.
    const auto Cut = [](long double Value, TCoord Limit) {
        return static_cast<TCoord>(std::clamp<long double>(Value, -1, Limit + 1));
    };
    Changed({Cut(std::min(X1, X2), Width()), Cut(std::min(Y1, Y2), Height()),
             Cut(std::max(X1, X2), Width()), Cut(std::max(Y1, Y2), Height())});
}

TColor TCanvas::Pixel(TCoord X, TCoord Y) const {
    Settle();
    if (X < 0 || Y < 0 || X >= Picture.width() || Y >= Picture.height()) {
        return clNoPixel;
    }
    const auto* Row = reinterpret_cast<const std::uint32_t*>(Picture.constScanLine(Y));
    return FromRgb(Row[X]);
}

void TCanvas::SetPixel(TCoord X, TCoord Y, TColor Color) {
    Settle();
    const TPixels P = PixelsOf(Picture);
    // A point outside the picture changes nothing and does not call OnChange.
    if (P.Contains(X, Y)) {
        P.At(X, Y) = ToRgb(Color);
        Changed({X, Y, X + 1, Y + 1});
    }
}

void TCanvas::FloodFill(TCoord X, TCoord Y, TColor Color, TFillStyle) {
    Settle();
    // Only the connected area of the given colour is filled; a point outside
    // the picture or of another colour fills nothing.
    if (Brush.Style == TBrushStyle::bsClear || Pixel(X, Y) != Color) {
        return;
    }
    Changed(FloodFillPixels(PixelsOf(Picture), X, Y, ToRgb(Color), ToRgb(Brush.Color)));
}

void TCanvas::TextOut(TCoord X, TCoord Y, const std::string& Text) {
    Settle();
    if (std::max(std::llabs(X), std::llabs(Y)) > PainterRange) {
        return;
    }
    QPainter Painter(&Picture);
    QFont TextFont = Painter.font();
    TextFont.setPointSize(Font.Size);
    TextFont.setStyleStrategy(QFont::NoAntialias);
    Painter.setFont(TextFont);
    const QString Line = QString::fromStdString(Text);
    const QFontMetrics Metrics(TextFont);
    const QRect Box(static_cast<int>(X), static_cast<int>(Y), Metrics.horizontalAdvance(Line),
                    Metrics.height());
    if (Brush.Style == TBrushStyle::bsSolid) {
        Painter.fillRect(Box, QColor::fromRgb(ToRgb(Brush.Color)));
    }
    Painter.setPen(QColor::fromRgb(ToRgb(Font.Color)));
    // Y is the top of the text, but drawText takes the baseline, so the ascent is added.
    Painter.drawText(Box.left(), Box.top() + Metrics.ascent(), Line);
    // The painter lets go of the picture before Changed, because OnChange may run code that uses
    // it.
    Painter.end();
    // Some letters reach beyond their advance.
    const TCoord Margin = Metrics.height();
    Changed({X - Margin, Y - Margin, X + Box.width() + Margin, Y + Box.height() + Margin});
}

void TCanvas::Draw(TCoord X, TCoord Y, const TBitmap& Bitmap) {
    const QImage& Source = Bitmap.Picture();
    const TCoord Left = std::max<TCoord>(X, 0);
    const TCoord Right = std::min<TCoord>(X + Source.width(), Width());
    const TCoord Top = std::max<TCoord>(Y, 0);
    const TCoord Bottom = std::min<TCoord>(Y + Source.height(), Height());
    if (Left >= Right || Top >= Bottom) {
        return;
    }
    const auto CopyRows = [&](const TRect& Area) {
        const TPixels Target = PixelsOf(Picture);
        for (TCoord Row = Area.Top; Row < Area.Bottom; ++Row) {
            const auto* From =
                reinterpret_cast<const std::uint32_t*>(Source.constScanLine(Row - Y));
            // Skips the source columns cut off at the left: a bitmap 50 wide drawn at X = -10 has
            // Left 0 and Right 40, and each row is copied from its column 10.
            std::memcpy(&Target.At(Area.Left, Row), From + (Area.Left - X),
                        (Area.Right - Area.Left) * sizeof(std::uint32_t));
        }
    };
    if (Left != 0 || Top != 0 || Right != Width() || Bottom != Height()) {
        Settle();
        CopyRows({Left, Top, Right, Bottom});
        Changed({Left, Top, Right, Bottom});
        return;
    }
    // The key changes whenever the bitmap's pixels do.
    const TCover NewCover{TCover::Bitmap, Source.cacheKey(), X, Y};
    // The whole picture is painted over, so a put-off fill never needs
    // painting; where the picture already holds this bitmap, only what was
    // drawn on it since needs copying back.
    const bool Holds = PutsOffCovers && (FillPutOff ? UnderFill : Cover).SamePixelsAs(NewCover);
    // Chosen before FillPutOff is cleared, as the flag tells which list matches the pixels. It is
    // a reference, and Covered empties SinceCover, so the copying must come before that call.
    const std::vector<TRect>& DrawnOn = FillPutOff ? SinceUnderFill : SinceCover;
    FillPutOff = false;
    if (Holds) {
        for (const TRect& Area : DrawnOn) {
            CopyRows(Area);
        }
    } else {
        CopyRows({Left, Top, Right, Bottom});
    }
    Covered(NewCover);
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
    Settle();
    // The source's pixels are read directly from its picture, so its own put-off fill must be
    // painted first.
    Source.Settle();
    // Within this range the casts to int below hold, and so do the differences, which reach at
    // most 2^25.
    const auto Fits = [](const TRect& R) {
        return std::max({std::llabs(R.Left), std::llabs(R.Top), std::llabs(R.Right),
                         std::llabs(R.Bottom)}) <= PainterRange;
    };
    if (!Fits(Dest) || !Fits(SourceRect)) {
        return;
    }
    // QRect takes a width and height where TRect has right and bottom: {2, 3, 12, 8} becomes 10 by
    // 5 at (2, 3).
    const auto ToQRect = [](const TRect& R) {
        return QRect(static_cast<int>(R.Left), static_cast<int>(R.Top),
                     static_cast<int>(R.Right - R.Left), static_cast<int>(R.Bottom - R.Top));
    };
    QPainter Painter(&Picture);
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.drawImage(ToQRect(Dest), Source.Picture, ToQRect(SourceRect));
    Painter.end();
    // A picture drawn scaled may reach a pixel beyond its rectangle.
    Changed({std::min(Dest.Left, Dest.Right) - 1, std::min(Dest.Top, Dest.Bottom) - 1,
             std::max(Dest.Left, Dest.Right) + 1, std::max(Dest.Top, Dest.Bottom) + 1});
}
