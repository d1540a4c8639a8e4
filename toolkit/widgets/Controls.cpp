#include "Controls.h"

#include "EventBoundary.h"
#include "ImageView.h"
#include "Keys.h"
#include "ProgramFonts.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <utility>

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
            Guard([&] { Form.OnKeyDown(Key); });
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

// Once, before the first window: controls take the application's font, from
// the fonts beside the program where there are any. Where the family is
// missing the system's sans font stands in.
void UseWindowFont() {
    static bool Done = false;
    if (Done) {
        return;
    }
    Done = true;
    LoadProgramFonts();
    QFont Font(QString::fromLatin1(WindowFontFamily), WindowFontPoints);
    Font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(Font);
}

// Made on first use, as forms may be made while globals are.
std::vector<TForm*>& Forms() {
    static std::vector<TForm*> All;
    return All;
}

} // namespace

const std::vector<TForm*>& AllForms() {
    return Forms();
}

TControl::TControl(TForm* Owner) : ControlOwner(Owner) {
    if (Owner) {
        Owner->Children.push_back(this);
    }
}

TControl::~TControl() {
    DestroyWidget();
    if (ControlOwner) {
        std::erase(ControlOwner->Children, this);
    }
}

void TControl::Adopt(QWidget* Widget, int Left, int Top, int Width, int Height) {
    Widget->setGeometry(Left, Top, Width, Height);
    ControlWidget = Widget;
    QObject::connect(Widget, &QObject::destroyed, [this] { ControlWidget = nullptr; });
}

void TControl::DestroyWidget() {
    delete std::exchange(ControlWidget, nullptr);
}

TImage::TImage(TForm* Owner, int Left, int Top, int Width, int Height)
    : TControl(Owner), Image(std::make_unique<QImage>(Width, Height, QImage::Format_RGB32)),
      ImageCanvas(std::make_unique<TCanvas>(*Image, true)) {
    Image->fill(Qt::white);
    if (Owner) {
        Place(new TImageView(Owner->Window(), *Image, *ImageCanvas), Left, Top, Width, Height);
        ImageCanvas->OnChange = [this] {
            if (QWidget* View = Widget()) {
                static_cast<TImageView*>(View)->PictureChanged();
            }
        };
    }
}

// The view reads the picture and the canvas.
TImage::~TImage() {
    DestroyWidget();
}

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
    Forms().push_back(this);
}

TForm::~TForm() {
    std::erase(Forms(), this);
}

void TForm::Show() {
    // A window that would run off its screen opens moved onto it.
    KeepOnScreen(*FormWindow);
    // As placed, not in the platform's default state for a window: in the
    // browser that fills the page with each window in turn.
    FormWindow->setVisible(true);
    FormWindow->activateWindow();
    FormWindow->setFocus();
}

void TForm::ShowModal() {
    auto& Window = static_cast<TFormWindow&>(*FormWindow);
    const QPointer<QWidget> Below = QApplication::activeWindow();
    Window.setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop Loop;
    Window.ModalLoop = &Loop;
    Loop.exec();
    Window.ModalLoop = nullptr;
    Window.setWindowModality(Qt::NonModal);
    ActivateAfterBox(Below);
}

void ActivateAfterBox(QWidget* Window) {
#ifdef __EMSCRIPTEN__
    // The browser's platform, like a bare X server, makes no window active
    // when one over it closes: the arrows would do nothing until a click.
    if (Window && Window->isVisible()) {
        Window->activateWindow();
    }
#else
    (void)Window;
#endif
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
