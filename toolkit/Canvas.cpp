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

TPixels PixelsOf(QImage& Picture) {
    return {reinterpret_cast<std::uint32_t*>(Picture.bits()), Picture.width(), Picture.height(),
            static_cast<int>(Picture.bytesPerLine() / sizeof(std::uint32_t))};
}

// Beyond this distance nothing a painter draws can reach the picture, and
// QPainter only takes int coordinates.
constexpr TCoord PainterRange = 1 << 24;

} // namespace

TCanvas::TCanvas(QImage& Picture) : Picture(Picture) {}

int TCanvas::Width() const {
    return Picture.width();
}
int TCanvas::Height() const {
    return Picture.height();
}

void TCanvas::Changed() {
    if (OnChange) {
        OnChange();
    }
}

void TCanvas::FillRect(const TRect& Rect) {
    if (Brush.Style == TBrushStyle::bsClear) {
        return;
    }
    FillRectPixels(PixelsOf(Picture), Rect, ToRgb(Brush.Color));
    Changed();
}

void TCanvas::MoveTo(TCoord X, TCoord Y) {
    PenX = X;
    PenY = Y;
}

void TCanvas::LineTo(TCoord X, TCoord Y) {
    LinePixels(PixelsOf(Picture), PenX, PenY, X, Y, Pen.Width, ToRgb(Pen.Color));
    MoveTo(X, Y);
    Changed();
}

void TCanvas::Line(TCoord X1, TCoord Y1, TCoord X2, TCoord Y2) {
    MoveTo(X1, Y1);
    LineTo(X2, Y2);
}

void TCanvas::Ellipse(long double X1, long double Y1, long double X2, long double Y2) {
    EllipsePixels(PixelsOf(Picture), {X1, Y1, X2, Y2}, Brush.Style == TBrushStyle::bsSolid,
                  ToRgb(Brush.Color), ToRgb(Pen.Color));
    Changed();
}

TColor TCanvas::Pixel(TCoord X, TCoord Y) const {
    if (X < 0 || Y < 0 || X >= Picture.width() || Y >= Picture.height()) {
        return clNoPixel;
    }
    const auto* Row = reinterpret_cast<const std::uint32_t*>(Picture.constScanLine(Y));
    return FromRgb(Row[X]);
}

void TCanvas::SetPixel(TCoord X, TCoord Y, TColor Color) {
    const TPixels P = PixelsOf(Picture);
    if (P.Contains(X, Y)) {
        P.At(X, Y) = ToRgb(Color);
        Changed();
    }
}

void TCanvas::FloodFill(TCoord X, TCoord Y, TColor Color, TFillStyle) {
    // Only the connected area of the given colour is filled; a point outside
    // the picture or of another colour fills nothing.
    if (Brush.Style == TBrushStyle::bsClear || Pixel(X, Y) != Color) {
        return;
    }
    FloodFillPixels(PixelsOf(Picture), X, Y, ToRgb(Color), ToRgb(Brush.Color));
    Changed();
}

void TCanvas::TextOut(TCoord X, TCoord Y, const std::string& Text) {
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
    Painter.drawText(Box.left(), Box.top() + Metrics.ascent(), Line);
    Painter.end();
    Changed();
}

void TCanvas::Draw(TCoord X, TCoord Y, const TBitmap& Bitmap) {
    const QImage& Source = Bitmap.Picture();
    const TPixels Target = PixelsOf(Picture);
    const TCoord Left = std::max<TCoord>(X, 0);
    const TCoord Right = std::min<TCoord>(X + Source.width(), Target.Width);
    if (Left >= Right) {
        return;
    }
    const TCoord Top = std::max<TCoord>(Y, 0);
    const TCoord Bottom = std::min<TCoord>(Y + Source.height(), Target.Height);
    for (TCoord Row = Top; Row < Bottom; ++Row) {
        const auto* From = reinterpret_cast<const std::uint32_t*>(Source.constScanLine(Row - Y));
        std::memcpy(&Target.At(Left, Row), From + (Left - X),
                    (Right - Left) * sizeof(std::uint32_t));
    }
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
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
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.drawImage(ToQRect(Dest), Source.Picture, ToQRect(SourceRect));
    Painter.end();
    Changed();
}
