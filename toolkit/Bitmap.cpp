/*
 * Owns one image and the canvas drawing on it; loading and resizing assign new contents to that
 * same image object, because the canvas holds a reference to it.
 */
#include "Bitmap.h"

#include "Errors.h"
#include "GameFolder.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

TBitmap::TBitmap()
    : Image(std::make_unique<QImage>()), BitmapCanvas(std::make_unique<TCanvas>(*Image)) {}

TBitmap::~TBitmap() = default;

// Image is assigned only after the file has been read, so a load that throws leaves the earlier
// picture in place.
void TBitmap::LoadFromFile(const std::string& FileName) {
    const QString Name = QString::fromStdString(DataFilePath(FileName));
    if (!QFileInfo(Name).isFile()) {
        throw EInOutError("Cannot open \"" + FileName + "\": file not found");
    }
    QImageReader Reader(Name, "BMP");
    QImage Loaded = Reader.read();
    if (Loaded.isNull()) {
        throw EInOutError("Cannot load \"" + FileName + "\": not a readable Windows bitmap (" +
                          Reader.errorString().toStdString() + ")");
    }
    // Converted once here: drawing an 8-bit picture on every tick costs far more.
    *Image = Loaded.convertToFormat(QImage::Format_RGB32);
}

// The earlier picture is dropped, neither scaled nor cropped.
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
