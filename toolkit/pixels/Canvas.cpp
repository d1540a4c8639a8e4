/*
 * Draws shapes, text and pictures into a QImage and records which areas were touched. A fill of
 * the whole picture may at first only be noted in Changes, so methods that read pixels or draw
 * over part of them paint it before they start. Afterwards they report their area through Drew, or
 * a new background through Changes, and OnChange is called. TakeChanges later hands the collected
 * areas to whoever shows the picture.
 */
#include "Canvas.h"

#include "Graphic.h"
#include "Raster.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Taken afresh for each drawing, because bits() may detach the image and move its pixels. The last
// value is the row stride in pixels, not bytes: 400 bytes per line give 100.
TPixels PixelsOf(QImage& Picture) {
    return {reinterpret_cast<std::uint32_t*>(Picture.bits()), Picture.width(), Picture.height(),
            static_cast<int>(Picture.bytesPerLine() / sizeof(std::uint32_t))};
}

// Beyond this distance nothing a painter draws can reach the picture, and
// QPainter only takes int coordinates.
constexpr TCoord PainterRange = 1 << 24;

// Keeps sums of far coordinates from overflowing; far beyond any picture.
TCoord ClampFar(TCoord Value) {
    // Leaves room to add a pen's reach without passing the end of a 64-bit range.
    constexpr TCoord Limit = TCoord{1} << 62;
    return std::clamp(Value, -Limit, Limit);
}

} // namespace

TCanvas::TCanvas(QImage& Picture, bool SoleWriter) : Picture(Picture), Changes(SoleWriter) {}

// Const although it writes pixels, because readers such as Pixel and a const source in CopyRect
// need the fill in place too; the picture is held by reference and so stays writable.
void TCanvas::PaintPendingFill() const {
    if (const auto Rgb = Changes.TakePendingFill()) {
        FillRectPixels(PixelsOf(Picture), {0, 0, Width(), Height()}, *Rgb);
    }
}

int TCanvas::Width() const {
    return Picture.width();
}
int TCanvas::Height() const {
    return Picture.height();
}

void TCanvas::Notify() {
    if (OnChange) {
        OnChange();
    }
}

// Cuts the area to the picture and records what is left: in a picture of 100 x 50, {-5, 40, 20,
// 60} becomes {0, 40, 20, 50}. OnChange is called even when nothing is left.
void TCanvas::Drew(const TRect& Touched) {
    const TRect Cut{std::max<TCoord>(Touched.Left, 0), std::max<TCoord>(Touched.Top, 0),
                    std::min<TCoord>(Touched.Right, Width()),
                    std::min<TCoord>(Touched.Bottom, Height())};
    if (Cut.Left < Cut.Right && Cut.Top < Cut.Bottom) {
        Changes.Drew(Cut);
    }
    Notify();
}

std::vector<TRect> TCanvas::TakeChanges() {
    // The areas are read from the picture afterwards, so a fill still waiting must be in its
    // pixels first.
    PaintPendingFill();
    return Changes.TakeChanges({0, 0, Width(), Height()});
}

void TCanvas::FillRect(const TRect& Rect) {
    if (Brush.Style == TBrushStyle::bsClear) {
        return;
    }
    const std::uint32_t Rgb = ToRgb(Brush.Color);
    // A fill of the whole picture hides everything drawn before, so it becomes the new background
    // and no earlier fill needs painting first.
    if (Rect.Left <= 0 && Rect.Top <= 0 && Rect.Right >= Width() && Rect.Bottom >= Height()) {
        if (Changes.CanDeferFill()) {
            Changes.DeferFill(Rgb);
        } else {
            FillRectPixels(PixelsOf(Picture), Rect, Rgb);
            Changes.NewBackground({TCanvasChanges::TBackground::Fill, Rgb});
        }
        Notify();
        return;
    }
    PaintPendingFill();
    FillRectPixels(PixelsOf(Picture), Rect, Rgb);
    Drew(Rect);
}

void TCanvas::MoveTo(TCoord X, TCoord Y) {
    PenX = X;
    PenY = Y;
}

void TCanvas::LineTo(TCoord X, TCoord Y) {
    PaintPendingFill();
    LinePixels(PixelsOf(Picture), PenX, PenY, X, Y, Pen.Width, ToRgb(Pen.Color));
    // Even a pen width of 0 reaches one pixel. From (10, 5) to (4, 5) with width 3 the area is {1,
    // 2, 14, 9}; the extra 1 is there because right and bottom are exclusive.
    const TCoord Reach = std::max(Pen.Width, 1);
    const TRect Touched{ClampFar(std::min(PenX, X)) - Reach, ClampFar(std::min(PenY, Y)) - Reach,
                        ClampFar(std::max(PenX, X)) + Reach + 1,
                        ClampFar(std::max(PenY, Y)) + Reach + 1};
    // Moved only now, since the area above is built from the old pen position. The next LineTo
    // continues from here.
    MoveTo(X, Y);
    Drew(Touched);
}

void TCanvas::Line(TCoord X1, TCoord Y1, TCoord X2, TCoord Y2) {
    MoveTo(X1, Y1);
    LineTo(X2, Y2);
}

void TCanvas::Ellipse(long double X1, long double Y1, long double X2, long double Y2) {
    PaintPendingFill();
    EllipsePixels(PixelsOf(Picture), {X1, Y1, X2, Y2}, Brush.Style == TBrushStyle::bsSolid,
                  ToRgb(Brush.Color), ToRgb(Pen.Color));
    // Clamped before the cast, because converting a floating value outside the integer's range is
    // undefined. With a width of 100, 1e30 becomes 101, still beyond the edge, and Drew cuts the
    // rest.
    const auto Cut = [](long double Value, TCoord Limit) {
        return static_cast<TCoord>(std::clamp<long double>(Value, -1, Limit + 1));
    };
    Drew({Cut(std::min(X1, X2), Width()), Cut(std::min(Y1, Y2), Height()),
          Cut(std::max(X1, X2), Width()), Cut(std::max(Y1, Y2), Height())});
}

TColor TCanvas::Pixel(TCoord X, TCoord Y) const {
    PaintPendingFill();
    // Compared as TCoord, before Y is narrowed to the int that constScanLine takes.
    if (X < 0 || Y < 0 || X >= Picture.width() || Y >= Picture.height()) {
        return clNoPixel;
    }
    const auto* Row = reinterpret_cast<const std::uint32_t*>(Picture.constScanLine(Y));
    return FromRgb(Row[X]);
}

void TCanvas::SetPixel(TCoord X, TCoord Y, TColor Color) {
    PaintPendingFill();
    const TPixels P = PixelsOf(Picture);
    // A point outside the picture changes nothing and calls no OnChange.
    if (P.Contains(X, Y)) {
        P.At(X, Y) = ToRgb(Color);
        Drew({X, Y, X + 1, Y + 1});
    }
}

// Color is the colour to be replaced; the new one comes from the brush.
void TCanvas::FloodFill(TCoord X, TCoord Y, TColor Color, TFillStyle) {
    PaintPendingFill();
    // Only the connected area of the given colour is filled; a point outside
    // the picture or of another colour fills nothing.
    if (Brush.Style == TBrushStyle::bsClear || Pixel(X, Y) != Color) {
        return;
    }
    Drew(FloodFillPixels(PixelsOf(Picture), X, Y, ToRgb(Color), ToRgb(Brush.Color)));
}

void TCanvas::TextOut(TCoord X, TCoord Y, const std::string& Text) {
    PaintPendingFill();
    // Must come before the casts to int below, which would otherwise cut off far coordinates.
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
    // drawText takes the baseline, so the ascent is added to make Y the top of the text.
    Painter.drawText(Box.left(), Box.top() + Metrics.ascent(), Line);
    Painter.end();
    // Some letters reach beyond their advance.
    const TCoord Margin = Metrics.height();
    Drew({X - Margin, Y - Margin, X + Box.width() + Margin, Y + Box.height() + Margin});
}

void TCanvas::Draw(TCoord X, TCoord Y, const TGraphic& Graphic) {
    const QImage& Source = Graphic.Picture();
    // The part of the graphic that lands on the picture, in canvas coordinates. A graphic 50 wide
    // at X = -20 gives Left 0 and Right 30, and copying starts at its column Left - X = 20.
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
            std::memcpy(&Target.At(Area.Left, Row), From + (Area.Left - X),
                        (Area.Right - Area.Left) * sizeof(std::uint32_t));
        }
    };
    // A graphic that leaves part of the picture uncovered is drawn over what is there, so a
    // waiting fill has to be painted first. One that covers it all is treated as a background
    // below.
    if (Left != 0 || Top != 0 || Right != Width() || Bottom != Height()) {
        PaintPendingFill();
        CopyRows({Left, Top, Right, Bottom});
        Drew({Left, Top, Right, Bottom});
        return;
    }
    // The key changes whenever the picture's pixels do.
    const TCanvasChanges::TBackground Background{TCanvasChanges::TBackground::Bitmap,
                                                 Source.cacheKey(), X, Y};
    const TRect Whole{Left, Top, Right, Bottom};
    const std::vector<TRect> Areas = Changes.AreasToRedraw(Background, Whole);
    if (Areas.size() == 1 && Areas.front() == Whole) {
        // Another picture, such as the traffic light's next frame, mostly
        // like the one there: only the rows that differ are copied, and only
        // they count as changed, so that no window compares the rest again.
        std::vector<TRect> Differing;
        const TPixels Target = PixelsOf(Picture);
        const std::size_t RowBytes = (Right - Left) * sizeof(std::uint32_t);
        for (TCoord Row = Top; Row < Bottom; ++Row) {
            const auto* From =
                reinterpret_cast<const std::uint32_t*>(Source.constScanLine(Row - Y)) + (Left - X);
            std::uint32_t* To = &Target.At(Left, Row);
            if (std::memcmp(To, From, RowBytes) == 0) {
                continue;
            }
            std::memcpy(To, From, RowBytes);
            // Neighbouring rows are joined into one rectangle: if rows 3, 4 and 7 differ, the
            // result is one from 3 to 5 and one from 7 to 8, bottoms exclusive.
            if (!Differing.empty() && Differing.back().Bottom == Row) {
                Differing.back().Bottom = Row + 1;
            } else {
                Differing.push_back({Left, Row, Right, Row + 1});
            }
        }
        Changes.NewBackground(Background, Differing);
        Notify();
        return;
    }
    // Only the listed areas are copied. With an empty list no pixel is written, but the background
    // is still recorded and OnChange called.
    for (const TRect& Area : Areas) {
        CopyRows(Area);
    }
    Changes.NewBackground(Background);
    Notify();
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
    PaintPendingFill();
    // The source may have a fill waiting as well, and its pixels are read directly below.
    Source.PaintPendingFill();
    const auto Fits = [](const TRect& R) {
        return std::max({std::llabs(R.Left), std::llabs(R.Top), std::llabs(R.Right),
                         std::llabs(R.Bottom)}) <= PainterRange;
    };
    if (!Fits(Dest) || !Fits(SourceRect)) {
        return;
    }
    const auto ToQRect = [](const TRect& R) {
        return QRect(static_cast<int>(R.Left), static_cast<int>(R.Top),
                     static_cast<int>(R.Right - R.Left), static_cast<int>(R.Bottom - R.Top));
    };
    QPainter Painter(&Picture);
    // Replaces the target's pixels instead of blending with them. drawImage scales when the two
    // rectangles differ in size.
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.drawImage(ToQRect(Dest), Source.Picture, ToQRect(SourceRect));
    Painter.end();
    // A picture drawn scaled may reach a pixel beyond its rectangle.
    Drew({std::min(Dest.Left, Dest.Right) - 1, std::min(Dest.Top, Dest.Bottom) - 1,
          std::max(Dest.Left, Dest.Right) + 1, std::max(Dest.Top, Dest.Bottom) + 1});
}
