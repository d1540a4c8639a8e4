#pragma once

class QImage;

// Anything a canvas can draw as a picture: a bitmap, say.
class TGraphic {
public:
    virtual ~TGraphic() = default;
    // Always 32-bit RGB, so that drawing it is a plain copy.
    virtual const QImage& Picture() const = 0;
};
