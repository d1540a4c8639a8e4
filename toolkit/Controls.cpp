#include "Controls.h"

#include "Application.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

// Shows an image control's picture; it never draws anything of its own.
class TImageView : public QWidget {
public:
    TImageView(QWidget* Parent, const QImage& Picture) : QWidget(Parent), Picture(Picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.drawImage(0, 0, Picture);
    }

private:
    const QImage& Picture;
};

} // namespace

TControl::TControl(TForm* Owner) : ControlOwner(Owner) {
    if (Owner) {
        Owner->Children.push_back(this);
    }
}

TControl::~TControl() {
    if (ControlOwner) {
        std::erase(ControlOwner->Children, this);
    }
}

TImage::TImage(TForm* Owner, int Left, int Top, int Width, int Height)
    : TControl(Owner), Image(std::make_unique<QImage>(Width, Height, QImage::Format_RGB32)),
      ImageCanvas(std::make_unique<TCanvas>(*Image)) {
    Image->fill(Qt::white);
    if (Owner) {
        View = new TImageView(Owner->Window(), *Image);
        View->setGeometry(Left, Top, Width, Height);
        ImageCanvas->OnChange = [View = View] { View->update(); };
    }
}

TImage::~TImage() {
    delete View;
}

int TImage::Width() const {
    return Image->width();
}
int TImage::Height() const {
    return Image->height();
}

TForm::TForm(const std::string& Caption, int ClientWidth, int ClientHeight)
    : FormWindow(std::make_unique<QWidget>()) {
    FormWindow->setWindowTitle(QString::fromStdString(Caption));
    FormWindow->resize(ClientWidth, ClientHeight);
    Application.AddComponent(this);
}

TForm::~TForm() {
    Application.RemoveComponent(this);
}
