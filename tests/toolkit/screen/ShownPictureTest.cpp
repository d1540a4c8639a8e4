/*
 * Checks how TShownPicture finds what changed in a picture since it was last taken. A test paints
 * into a QImage, hands TakeChanges the rectangles that were touched, and compares the rectangles
 * it returns with the real difference. A take also records the picture as shown, so its result
 * depends on the takes before it. The first take, and one after the picture's size has changed,
 * report the whole picture whatever was touched.
 */
#include "ShownPicture.h"

#include "Pictures.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Width = 200;
constexpr int Height = 100;

std::string Name(const QRect& Rect) {
    return std::to_string(Rect.x()) + "," + std::to_string(Rect.y()) + " " +
           std::to_string(Rect.width()) + "x" + std::to_string(Rect.height());
}

// Random drawings, some of which paint what is already there, each with a
// touched rectangle that holds it and sometimes more. The changes found must
// hold every changed pixel, must not overlap, must each be tight around
// changes on all four edges, and must leave the picture counted as shown.
TEST(TShownPictureTest, FindsEveryChangedPixelInTightSeparateRectangles) {
    QImage Picture(Width, Height, QImage::Format_RGB32);
    Picture.fill(0xC0C0C0);
    // Shown follows this very QImage: later painting is seen without handing it over again, so
    // Picture must outlive it.
    TShownPicture Shown(Picture);
    // Nothing has been shown yet, so even an empty list of touched rectangles gives the whole
    // picture. Without this take the first round would have no shown picture to be compared with.
    ASSERT_EQ(Shown.TakeChanges({}), std::vector<QRect>{Picture.rect()});
    const QRgb Colours[] = {0xC0C0C0, 0xFF0000, 0x000000};
    std::mt19937 Random(11);
    const auto Draw = [&](int Most) { return static_cast<int>(Random() % Most); };
    for (int Round = 0; Round < 400; ++Round) {
        const QImage Before = Picture.copy();
        std::vector<TRect> Touched;
        for (int Drawing = Draw(6); Drawing > 0; --Drawing) {
            const QRect Rect(Draw(Width), Draw(Height), 1 + Draw(40), 1 + Draw(20));
            // Rect may run past the right or bottom edge, and setPixel needs coordinates inside
            // the picture. Its top-left corner is inside, so the cut is not empty.
            const QRect Inside = Rect.intersected(Picture.rect());
            const QRgb Colour = Colours[Draw(3)];
            for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y) {
                for (int X = Inside.left(); X <= Inside.right(); ++X) {
                    // About one pixel in four is skipped, which leaves ragged edges and holes, so
                    // the changed area is often smaller than the touched one.
                    if (Draw(4) != 0) {
                        Picture.setPixel(X, Y, Colour);
                    }
                }
            }
            // Zero at least half of the time; otherwise up to 29 pixels more are called touched on
            // the left and below, where nothing was painted.
            const int Margin = Draw(2) * Draw(30);
            // QRect::right() and bottom() are the last pixels inside, while TRect ends one past
            // them: a rectangle from 10 that is 5 wide has right() 14 and ends at 15.
            Touched.push_back(
                {static_cast<TCoord>(std::max(Inside.left() - Margin, 0)),
                 static_cast<TCoord>(Inside.top()), static_cast<TCoord>(Inside.right() + 1),
                 static_cast<TCoord>(std::min(Inside.bottom() + 1 + Margin, Height))});
        }

        const std::vector<QRect> Changes = Shown.TakeChanges(Touched);

        const QRegion Changed = ChangedPixels(Before, Picture);
        QRegion Found;
        for (const QRect& Change : Changes) {
            ASSERT_TRUE(Picture.rect().contains(Change)) << Name(Change);
            ASSERT_FALSE(Found.intersects(Change)) << "overlaps: " << Name(Change);
            Found += Change;
            // One-pixel strips along the four sides. A strip without a changed pixel means that
            // the rectangle could be smaller.
            const QRect Edges[] = {
                {Change.left(), Change.top(), Change.width(), 1},
                {Change.left(), Change.bottom(), Change.width(), 1},
                {Change.left(), Change.top(), 1, Change.height()},
                {Change.right(), Change.top(), 1, Change.height()},
            };
            for (const QRect& Edge : Edges) {
                EXPECT_TRUE(Changed.intersects(Edge))
                    << Name(Change) << ": nothing changed along " << Name(Edge);
            }
        }
        const std::string Missed = FirstPixelOf(Changed.subtracted(Found));
        ASSERT_EQ(Missed, "") << "round " << Round << ": a change is missed";
        // Naming the whole picture as touched leaves no place for a difference to hide, so an
        // empty answer shows that the take above recorded all of it.
        ASSERT_TRUE(Shown.TakeChanges({{0, 0, Width, Height}}).empty())
            << "round " << Round << ": the picture does not count as shown";
    }
}

TEST(TShownPictureTest, APictureOfAnotherSizeIsChangedWhole) {
    QImage Picture(20, 10, QImage::Format_RGB32);
    Picture.fill(0);
    TShownPicture Shown(Picture);
    Shown.TakeChanges({});
    Picture = QImage(30, 15, QImage::Format_RGB32);
    Picture.fill(0);
    EXPECT_EQ(Shown.TakeChanges({}), std::vector<QRect>{QRect(0, 0, 30, 15)});
    EXPECT_TRUE(Shown.TakeChanges({{0, 0, 30, 15}}).empty());
}

// A window that shows straight from what was shown hands in that memory:
// it must hold the picture as found, changes included, while the picture
// keeps its size.
TEST(TShownPictureTest, KeepsWhatWasShownInTheMemoryGiven) {
    QImage Picture(20, 10, QImage::Format_RGB32);
    Picture.fill(0xC0C0C0);
    std::vector<std::uint32_t> Memory(20 * 10);
    // The QImage only wraps Memory, with rows of 20 x 4 = 80 bytes, and does not own it, so the
    // vector must outlive Shown and keep its size.
    TShownPicture Shown(Picture, QImage(reinterpret_cast<uchar*>(Memory.data()), 20, 10,
                                        20 * sizeof(std::uint32_t), QImage::Format_RGB32));
    const auto InMemory = [&] {
        return QImage(reinterpret_cast<const uchar*>(Memory.data()), 20, 10,
                      20 * sizeof(std::uint32_t), QImage::Format_RGB32);
    };
    EXPECT_EQ(Shown.TakeChanges({}), std::vector<QRect>{Picture.rect()});
    EXPECT_TRUE(InMemory() == Picture);
    Picture.setPixel(3, 4, 0xFF0000);
    // The touched area is 10 x 10, but one pixel differs, so the answer shrinks to that pixel.
    EXPECT_EQ(Shown.TakeChanges({{0, 0, 10, 10}}), std::vector<QRect>{QRect(3, 4, 1, 1)});
    EXPECT_TRUE(InMemory() == Picture);
}

} // namespace
