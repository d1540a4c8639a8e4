/*
 * Checks loading, drawing and cutting of bitmaps through their pixels. The file tests write their
 * inputs into a folder that the fixture makes anew for each test, load them by full path, and look
 * at the resulting picture or at the text of the error. The frame test needs no file and works on
 * two bitmaps in memory.
 */
#include "Bitmap.h"

#include "Controls.h"
#include "Errors.h"
#include "TestFolders.h"

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct TBitmapTest : testing::Test {
    TTestFolder Folder{ProcessFolder("bitmap")};
    std::string PathOf(const char* Name) const { return (Folder.Path() / Name).string(); }
};

TEST_F(TBitmapTest, LoadsAnEightBitBitmapAsColours) {
    QImage Indexed(3, 2, QImage::Format_Indexed8);
    Indexed.setColorTable({qRgb(192, 192, 192), qRgb(255, 0, 0)});
    Indexed.fill(0);
    // Only the bottom right pixel gets index 1, red; the other five stay silver, so a picture
    // loaded upside down or mirrored would show.
    Indexed.setPixel(2, 1, 1);
    ASSERT_TRUE(Indexed.save(QString::fromStdString(PathOf("small.bmp")), "BMP"));

    TBitmap Bitmap;
    Bitmap.LoadFromFile(PathOf("small.bmp"));
    EXPECT_EQ(Bitmap.Width(), 3);
    EXPECT_EQ(Bitmap.Height(), 2);
    EXPECT_EQ(Bitmap.Picture().format(), QImage::Format_RGB32);

    TImage Image(nullptr, 0, 0, 5, 5);
    // Drawn at (-1, 3), the bitmap loses its left column: its pixel (1, 0) lands on (0, 3) and the
    // red (2, 1) on (1, 4). Column 2 and row 2 lie just outside it and stay white.
    Image.Canvas().Draw(-1, 3, Bitmap);
    EXPECT_EQ(Image.Canvas().Pixel(0, 3), clSilver);
    EXPECT_EQ(Image.Canvas().Pixel(1, 4), clRed);
    EXPECT_EQ(Image.Canvas().Pixel(2, 4), clWhite);
    EXPECT_EQ(Image.Canvas().Pixel(0, 2), clWhite);
}

TEST_F(TBitmapTest, MissingOrBrokenFileNamesTheFileAndTheCause) {
    std::ofstream(PathOf("broken.bmp")) << "not a picture";
    // A picture of another kind under a bitmap's name is not taken for one.
    ASSERT_TRUE(
        QImage(2, 2, QImage::Format_RGB32).save(QString::fromStdString(PathOf("png.bmp")), "PNG"));
    // The unnamed stream closes at the end of the statement, leaving a file of no bytes.
    std::ofstream(PathOf("empty.bmp"));
    fs::create_directory(PathOf("folder.bmp"));
    const struct {
        const char* Name;
        const char* Cause;
    } Cases[] = {
        {"missing.bmp", "taký súbor neexistuje"},     {"broken.bmp", "nie je to obrázok BMP"},
        {"png.bmp", "nie je to obrázok BMP"},         {"empty.bmp", "nie je to obrázok BMP"},
        {"folder.bmp", "je to priečinok, nie súbor"},
    };
    for (const auto& Case : Cases) {
        TBitmap Bitmap;
        try {
            Bitmap.LoadFromFile(PathOf(Case.Name));
            ADD_FAILURE() << Case.Name << " loaded";
        } catch (const EInOutError& Error) {
            EXPECT_EQ(Error.what(),
                      "Súbor „" + PathOf(Case.Name) + "“ sa nedá prečítať: " + Case.Cause + ".");
        }
    }
}

TEST_F(TBitmapTest, CopyRectCutsAFrame) {
    TBitmap Strip;
    Strip.SetSize(6, 2);
    Strip.Canvas().Brush.Color = clRed;
    Strip.Canvas().FillRect({2, 0, 4, 2});
    TBitmap Frame;
    Frame.SetSize(2, 2);
    // Right and bottom edges are exclusive, so {2, 0, 4, 2} is columns 2 and 3, the red ones.
    Frame.Canvas().CopyRect({0, 0, 2, 2}, Strip.Canvas(), {2, 0, 4, 2});
    EXPECT_EQ(Frame.Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(Frame.Canvas().Pixel(1, 1), clRed);
}

} // namespace
