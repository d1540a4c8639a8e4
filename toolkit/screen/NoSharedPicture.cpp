// Built where the X libraries are missing: every picture is painted by Qt.
#include "SharedPicture.h"

std::unique_ptr<TSharedPicture> TSharedPicture::For(const TTargetWindow&, QSize) {
    return nullptr;
}

TSharedPicture::~TSharedPicture() = default;

QImage TSharedPicture::Image() {
    return {};
}

void TSharedPicture::Put(const std::vector<QRect>&) {}

void TSharedPicture::DetachAllOnServer() {}

bool TSharedPicture::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}
