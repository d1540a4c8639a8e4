/*
 * Paints the icon's blocks in list order onto a transparent square, scaling their grid edges to
 * the requested size.
 */
#include "IconDrawing.h"

#include <QColor>
#include <QPainter>
#include <cmath>

namespace IconDrawing {

namespace {

int Edge(int GridUnits, int Size) {
    return static_cast<int>(std::lround(static_cast<double>(GridUnits) * Size / Grid));
}

} // namespace

QImage Picture(int Size) {
    QImage Drawn(Size, Size, QImage::Format_ARGB32);
    Drawn.fill(Qt::transparent);
    QPainter Painter(&Drawn);
    for (const TBlock& Block : Blocks) {
        // Extents are differences of rounded edges, so adjoining blocks meet exactly: at 24 pixels
        // CarWindow runs from 5 to 6, one pixel high.
        const int Left = Edge(Block.X, Size);
        const int Top = Edge(Block.Y, Size);
        Painter.fillRect(Left, Top, Edge(Block.X + Block.Width, Size) - Left,
                         Edge(Block.Y + Block.Height, Size) - Top, QColor::fromRgba(Block.Colour));
    }
    return Drawn;
}

} // namespace IconDrawing
