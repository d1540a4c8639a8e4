#include "Bitmap.h"

#include "Errors.h"
#include "FileErrors.h"
#include "Files.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

// Image is declared before BitmapCanvas, so it exists when the canvas takes its reference.
TBitmap::TBitmap()
    : Image(std::make_unique<QImage>()), BitmapCanvas(std::make_unique<TCanvas>(*Image)) {}

TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const std::string& FileName) {
    const std::vector<std::uint8_t> Bytes = ReadFileBytes(FileName);
    QByteArray Data = QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()),
                                              static_cast<qsizetype>(Bytes.size()));
    QBuffer Device(&Data);
    QImageReader Reader(&Device, "BMP");
    // Only Qt's own reader of the kind: asked to guess, Qt would first load
    // every image plugin on the system to ask each one, which costs the
    // start more than reading the picture, and would take another kind of
    // picture under the bitmap's name.
    Reader.setAutoDetectImageFormat(false);
    const QImage Loaded = Reader.read();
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
