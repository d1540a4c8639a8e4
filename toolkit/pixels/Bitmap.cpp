/*
 * Holds a picture that is loaded from a BMP file or set to a blank white size, with the canvas
 * that draws into it. Either way the new picture is finished first and then assigned into the same
 * QImage, so the canvas's reference stays valid and a failed load keeps the old picture.
 */
#include "Bitmap.h"

#include "Errors.h"
#include "FileErrors.h"
#include "Files.h"

#include <QImage>

// Image is declared before BitmapCanvas, so it exists when the canvas takes its reference.
TBitmap::TBitmap()
    : Image(std::make_unique<QImage>()), BitmapCanvas(std::make_unique<TCanvas>(*Image)) {}

TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const std::string& FileName) {
    const std::vector<std::uint8_t> Bytes = ReadFileBytes(FileName);
    QImage Loaded = QImage::fromData(Bytes.data(), static_cast<int>(Bytes.size()), "BMP");
    if (Loaded.isNull()) {
        throw EInOutError(CannotReadText(FileName, TFileCause::NotABitmap));
    }
    // Converted once here: drawing an 8-bit picture on every tick costs far more.
    *Image = Loaded.convertToFormat(QImage::Format_RGB32);
}

void TBitmap::SetSize(int NewWidth, int NewHeight) {
    QImage Resized(NewWidth, NewHeight, QImage::Format_RGB32);
    Resized.fill(Qt::white);
    *Image = std::move(Resized);
}

int TBitmap::Width() const {
    return Image->width();
}
int TBitmap::Height() const {
    return Image->height();
}
