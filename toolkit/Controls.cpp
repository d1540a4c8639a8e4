#include "Controls.h"

#include "Application.h"
#include "Keys.h"
#include "Raster.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Shows an image control's picture; it never draws anything of its own.
// After the picture changes it repaints only the pixels that differ from
// what it showed last, looking for them only where the canvas says it may
// have changed something: a game redraws its whole picture every tick, but
// from one tick to the next only a few cars move.
class TImageView : public QWidget {
public:
    TImageView(QWidget* Parent, const QImage& Picture, TCanvas& Canvas)
        : QWidget(Parent), Picture(Picture), Canvas(Canvas) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The picture has changed: looked at once control returns to the event
    // loop, however many drawings came before.
    void PictureChanged() {
        if (!Pending) {
            Pending = true;
            QMetaObject::invokeMethod(
                this, [this] { RepaintChanges(); }, Qt::QueuedConnection);
        }
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        Canvas.Settle();
        QPainter Painter(this);
        for (const QRect& Rect : Event->region()) {
            Painter.drawImage(Rect.topLeft(), Picture, Rect);
        }
    }

private:
    const QImage& Picture;
    TCanvas& Canvas;
    QImage Shown; // the picture as last handed to painting
    bool Pending = false;

    void RepaintChanges() {
        Pending = false;
        const std::vector<TRect> Candidates = Canvas.TakeChanges();
        if (Shown.size() != Picture.size()) {
            Shown = Picture.copy();
            update();
            return;
        }
        // The rectangles overlap (a car's lines, dots and fill each bring
        // one); their union compares every pixel once.
        QRegion Touched;
        for (const TRect& Candidate : Candidates) {
            Touched +=
                QRect(QPoint(static_cast<int>(Candidate.Left), static_cast<int>(Candidate.Top)),
                      QPoint(static_cast<int>(Candidate.Right - 1),
                             static_cast<int>(Candidate.Bottom - 1)));
        }
        QRegion Changes;
        for (const QRect& Area : Touched) {
            for (const QRect& Band : ChangedBands(Area)) {
                for (int Y = Band.top(); Y <= Band.bottom(); ++Y) {
                    std::memcpy(Shown.scanLine(Y) + Band.left() * sizeof(std::uint32_t),
                                Picture.constScanLine(Y) + Band.left() * sizeof(std::uint32_t),
                                Band.width() * sizeof(std::uint32_t));
                }
                Changes += Band;
            }
        }
        if (!Changes.isEmpty()) {
            update(Changes);
        }
    }

    // Within Area, rows are compared whole first, the cheap test; each run
    // of changed rows becomes one rectangle from its leftmost to its
    // rightmost change.
    std::vector<QRect> ChangedBands(const QRect& Area) const {
        std::vector<QRect> Bands;
        const std::size_t RowBytes = Area.width() * sizeof(std::uint32_t);
        int BandTop = -1, Left = Area.right() + 1, Right = -1;
        for (int Y = Area.top(); Y <= Area.bottom() + 1; ++Y) {
            const auto* Now = reinterpret_cast<const std::uint32_t*>(
                Picture.constScanLine(std::min(Y, Area.bottom())));
            const auto* Before = reinterpret_cast<const std::uint32_t*>(
                Shown.constScanLine(std::min(Y, Area.bottom())));
            const bool Changed =
                Y <= Area.bottom() &&
                std::memcmp(Now + Area.left(), Before + Area.left(), RowBytes) != 0;
            if (Changed) {
                int First = Area.left(), Last = Area.right();
                while (Now[First] == Before[First]) {
                    ++First;
                }
                while (Now[Last] == Before[Last]) {
                    --Last;
                }
                BandTop = BandTop < 0 ? Y : BandTop;
                Left = std::min(Left, First);
                Right = std::max(Right, Last);
            } else if (BandTop >= 0) {
                Bands.emplace_back(QPoint(Left, BandTop), QPoint(Right, Y - 1));
                BandTop = -1;
                Left = Area.right() + 1;
                Right = -1;
            }
        }
        return Bands;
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
