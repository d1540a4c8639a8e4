#include "ShownPicture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The touched rectangles overlap: a moving shape brings a dozen for where it
// was and as many for where it is. Those that overlap are merged into their
// bounding box until none do, so every pixel is compared once; an exact
// union would cost more than the few pixels it leaves out.
std::vector<QRect> Merged(const std::vector<TRect>& Touched) {
    std::vector<QRect> Areas;
    Areas.reserve(Touched.size());
    for (const TRect& Rect : Touched) {
        Areas.emplace_back(
            QPoint(static_cast<int>(Rect.Left), static_cast<int>(Rect.Top)),
            QPoint(static_cast<int>(Rect.Right - 1), static_cast<int>(Rect.Bottom - 1)));
    }
    for (bool Merging = true; Merging;) {
        Merging = false;
        for (std::size_t I = 0; I < Areas.size(); ++I) {
            for (std::size_t J = I + 1; J < Areas.size();) {
                if (Areas[I].intersects(Areas[J])) {
                    Areas[I] |= Areas[J];
                    Areas[J] = Areas.back();
                    Areas.pop_back();
                    Merging = true;
                } else {
                    ++J;
                }
            }
        }
    }
    return Areas;
}

// A picture's rows without a call into Qt for each, which would also look
// at the picture's sharing every time.
template <class TPixel> struct TRows {
    TPixel* First;
    qsizetype Stride; // pixels
    TPixel* operator[](int Y) const { return First + Y * Stride; }
};

constexpr qsizetype PixelBytes = sizeof(std::uint32_t);

TRows<std::uint32_t> RowsOf(QImage& Image) {
    return {reinterpret_cast<std::uint32_t*>(Image.bits()), Image.bytesPerLine() / PixelBytes};
}
TRows<const std::uint32_t> RowsOf(const QImage& Image) {
    return {reinterpret_cast<const std::uint32_t*>(Image.constBits()),
            Image.bytesPerLine() / PixelBytes};
}

} // namespace

TShownPicture::TShownPicture(const QImage& Picture, QImage Memory)
    : Picture(Picture), Shown(std::move(Memory)) {}

std::vector<QRect> TShownPicture::TakeChanges(const std::vector<TRect>& Touched) {
    if (!Known || Shown.size() != Picture.size()) {
        if (Shown.size() != Picture.size()) {
            Shown = QImage(Picture.size(), QImage::Format_RGB32);
        }
        Known = true;
        const QRect Whole = Picture.rect();
        CopyToShown(Whole);
        return {Whole};
    }
    std::vector<QRect> Changes;
    for (const QRect& Area : Merged(Touched)) {
        FindChanges(Area, Changes);
    }
    for (const QRect& Change : Changes) {
        CopyToShown(Change);
    }
    return Changes;
}

void TShownPicture::CopyToShown(const QRect& Area) {
    const auto To = RowsOf(Shown);
    const auto From = RowsOf(Picture);
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
        std::memcpy(To[Y] + Area.left(), From[Y] + Area.left(),
                    Area.width() * sizeof(std::uint32_t));
    }
}

// Rows are compared whole first, the cheap test; each run of changed rows
// is a band from its leftmost to its rightmost change.
void TShownPicture::FindChanges(const QRect& Area, std::vector<QRect>& Changes) const {
    const QRect Inside = Area.intersected(Picture.rect());
    if (Inside.isEmpty()) {
        return;
    }
    const std::size_t RowBytes = Inside.width() * sizeof(std::uint32_t);
    const auto NowRows = RowsOf(Picture);
    const auto BeforeRows = RowsOf(Shown);
    int BandTop = -1, Left = Inside.right() + 1, Right = -1;
    for (int Y = Inside.top(); Y <= Inside.bottom() + 1; ++Y) {
        bool Changed = false;
        if (Y <= Inside.bottom()) {
            const std::uint32_t* Now = NowRows[Y];
            const std::uint32_t* Before = BeforeRows[Y];
            Changed = std::memcmp(Now + Inside.left(), Before + Inside.left(), RowBytes) != 0;
            if (Changed) {
                int First = Inside.left(), Last = Inside.right();
                while (Now[First] == Before[First]) {
                    ++First;
                }
                while (Now[Last] == Before[Last]) {
                    --Last;
                }
                BandTop = BandTop < 0 ? Y : BandTop;
                Left = std::min(Left, First);
                Right = std::max(Right, Last);
            }
        }
        if (!Changed && BandTop >= 0) {
            Changes.emplace_back(QPoint(Left, BandTop), QPoint(Right, Y - 1));
            BandTop = -1;
            Left = Inside.right() + 1;
            Right = -1;
        }
    }
}
