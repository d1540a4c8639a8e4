#pragma once

#include "Canvas.h"
#include "Graphic.h"

#include <memory>
#include <string>

class QImage;

// A picture in memory, always 32-bit RGB so that drawing it is a plain copy.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Loads a Windows bitmap file, by the name as given; raises EInOutError
    // naming the file and the cause when it cannot be read or is not a bitmap.
    void LoadFromFile(const std::string& FileName);
    void SetSize(int NewWidth, int NewHeight);

    int Width() const;
    int Height() const;
    TCanvas& Canvas() { return *BitmapCanvas; }
    const TCanvas& Canvas() const { return *BitmapCanvas; }
    const QImage& Picture() const override { return *Image; }

private:
    // Const, so that the picture the canvas refers to is never replaced:
    // loading and resizing assign into it.
    const std::unique_ptr<QImage> Image;
    const std::unique_ptr<TCanvas> BitmapCanvas;
};
