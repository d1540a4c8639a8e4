#include "Controls.h"

#include "Application.h"
#include "Keys.h"
#include "Raster.h"
#include "SharedPicture.h"
#include "ShownPicture.h"
#include "WindowPlacement.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cstdint>

namespace {

// The virtual-key code of a Qt key, or 0 for a key without one here.
std::uint16_t VirtualKeyOf(int QtKey) {
    switch (QtKey) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        return QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z ? static_cast<std::uint16_t>(QtKey) : 0;
    }
}

// Shows an image control's picture; it never draws anything of its own,
// and after the picture changes it shows only the pixels that differ from
// what it showed last. On a local X server it puts them on its own window
// from memory the server shares; elsewhere Qt repaints them.
class TImageView : public QWidget {
public:
    TImageView(QWidget* Parent, const QImage& Picture, TCanvas& Canvas)
        : QWidget(Parent), Picture(Picture), Canvas(Canvas),
          Shared(TSharedPicture::For(*this, Picture.size())),
          // What was shown is kept where it is put from; an image
          // control's picture keeps its size, so it stays there.
          Shown(Picture, Shared ? Shared->Image() : QImage()) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_PaintOnScreen, Shared != nullptr);
        // Changes are shown when the event loop is about to wait: after the
        // handler that drew them has returned, and before a box it opened
        // waits for the player. Posting an event for it instead would wake
        // the loop once more on every tick.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] {
                    if (Pending) {
                        ShowChanges();
                    }
                });
    }

    // The picture has changed: looked at once, however many drawings come
    // before the event loop waits again.
    void PictureChanged() { Pending = true; }

    // Qt paints nothing here when the shared picture is put on the window.
    QPaintEngine* paintEngine() const override { return Shared ? nullptr : QWidget::paintEngine(); }

protected:
    void paintEvent(QPaintEvent* Event) override {
        Canvas.Settle();
        if (Shared) {
            // What was shown is the picture again everywhere once the
            // changes are taken, so the uncovered part is put from it.
            ShowChanges();
            Shared->Put({Event->region().begin(), Event->region().end()});
            return;
        }
        QPainter Painter(this);
        for (const QRect& Rect : Event->region()) {
            Painter.drawImage(Rect.topLeft(), Picture, Rect);
        }
    }

private:
    const QImage& Picture;
    TCanvas& Canvas;
    const std::unique_ptr<TSharedPicture> Shared;
    TShownPicture Shown;
    bool Pending = false;

    void ShowChanges() {
        Pending = false;
        const std::vector<QRect> Changes = Shown.TakeChanges(Canvas.TakeChanges());
        if (Changes.empty()) {
            return;
        }
        if (Shared) {
            Shared->Put(Changes);
            return;
        }
        QRegion Region;
        for (const QRect& Change : Changes) {
            Region += Change;
        }
        // Painted at once: a posted repaint would wake the loop again.
        repaint(Region);
    }
};

// A top-level window that hands its key-down events to its form and ends a
// modal loop when it is closed.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& Form) : Form(Form) { setFocusPolicy(Qt::StrongFocus); }

    QEventLoop* ModalLoop = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override {
        std::uint16_t Key = VirtualKeyOf(Event->key());
        if (Key && Form.OnKeyDown) {
            Application.Guard([&] { Form.OnKeyDown(Key); });
        }
    }
    void closeEvent(QCloseEvent* Event) override {
        QWidget::closeEvent(Event);
        if (ModalLoop) {
            ModalLoop->quit();
        }
    }

private:
    TForm& Form;
};

// The font every window and control is laid out for.
const char* const WindowFontFamily = "Liberation Sans";
constexpr int WindowFontPoints = 9;

// Once, before the first window: controls take the application's font. Where
// the family is missing the system's sans font stands in.
void UseWindowFont() {
    static bool Done = false;
    if (Done) {
        return;
    }
    Done = true;
    QFont Font(QString::fromLatin1(WindowFontFamily), WindowFontPoints);
    Font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(Font);
}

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

void TControl::Adopt(std::unique_ptr<QWidget> Widget, int Left, int Top, int Width, int Height) {
    Widget->setGeometry(Left, Top, Width, Height);
    ControlWidget = std::move(Widget);
}

TImage::TImage(TForm* Owner, int Left, int Top, int Width, int Height)
    : TControl(Owner), Image(std::make_unique<QImage>(Width, Height, QImage::Format_RGB32)),
      ImageCanvas(std::make_unique<TCanvas>(*Image, true)) {
    Image->fill(Qt::white);
    if (Owner) {
        TImageView* View = Own(std::make_unique<TImageView>(Owner->Window(), *Image, *ImageCanvas),
                               Left, Top, Width, Height);
        ImageCanvas->OnChange = [View] { View->PictureChanged(); };
    }
}

TImage::~TImage() = default;

int TImage::Width() const {
    return Image->width();
}
int TImage::Height() const {
    return Image->height();
}

TForm::TForm(const std::string& Caption, int ClientWidth, int ClientHeight)
    : FormWindow((UseWindowFont(), std::make_unique<TFormWindow>(*this))) {
    FormWindow->setWindowTitle(QString::fromStdString(Caption));
    FormWindow->resize(ClientWidth, ClientHeight);
    Application.AddComponent(this);
}

TForm::~TForm() {
    Application.RemoveComponent(this);
}

void TForm::Show() {
    // A window that would run off its screen opens moved onto it.
    KeepOnScreen(*FormWindow);
    FormWindow->show();
    FormWindow->activateWindow();
    FormWindow->setFocus();
}

void TForm::ShowModal() {
    if (Application.Terminated()) {
        return;
    }
    auto& Window = static_cast<TFormWindow&>(*FormWindow);
    Window.setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop Loop;
    Window.ModalLoop = &Loop;
    Loop.exec();
    Window.ModalLoop = nullptr;
    Window.setWindowModality(Qt::NonModal);
}

bool TForm::Visible() const {
    return FormWindow->isVisible();
}

void TForm::SetPosition(int Left, int Top) {
    FormWindow->move(Left, Top);
}

void TForm::SetColor(TColor Color) {
    QPalette Colours = FormWindow->palette();
    Colours.setColor(QPalette::Window, QColor::fromRgb(ToRgb(Color)));
    FormWindow->setPalette(Colours);
    FormWindow->setAutoFillBackground(true);
}
