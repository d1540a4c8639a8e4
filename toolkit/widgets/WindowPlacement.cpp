#include "WindowPlacement.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// One axis: the start of a span of the given length, moved into the range
// [Low, High) as little as possible, or to Low when it is longer.
int PlacedStart(int Start, int Length, int Low, int High) {
    if (Length >= High - Low) {
        return Low;
    }
    return std::clamp(Start, Low, High - Length);
}

QMargins FrameMargins(const QWidget& Window) {
    const QRect Frame = Window.frameGeometry();
    const QRect Client = Window.geometry();
    return {Client.left() - Frame.left(), Client.top() - Frame.top(),
            Frame.right() - Client.right(), Frame.bottom() - Client.bottom()};
}

// Lives as a child of the window it places. The window manager frames a
// window some time after it is shown, and Qt learns the frame's size only
// then; the window may not even move, so the watch looks again whenever the
// window moves, is uncovered or becomes active, and places it again when
// the frame's margins have changed. A move of the user's own keeps the
// margins and is left alone.
class TFrameWatch : public QObject {
public:
    explicit TFrameWatch(QWidget& Window) : QObject(&Window), Window(Window) {
        setObjectName(Name);
        Window.installEventFilter(this);
    }

    static constexpr const char* Name = "KrelvinaFrameWatch";

    void Place() {
        Margins = FrameMargins(Window);
        const QScreen* Screen = Window.screen();
        if (!Screen) {
            return;
        }
        const QRect Frame = Window.frameGeometry();
        const QPoint TopLeft = PlacedFrameTopLeft(Frame, Screen->availableGeometry());
        if (TopLeft != Frame.topLeft()) {
            Window.move(TopLeft);
        }
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::Show:
            // Exposure is seen by the window's QWindow, which exists by now.
            if (Watched == &Window && Window.windowHandle() && !Exposures) {
                Exposures = Window.windowHandle();
                Exposures->installEventFilter(this);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::WindowActivate:
            if (FrameMargins(Window) != Margins) {
                Place();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& Window;
    QObject* Exposures = nullptr;
    QMargins Margins;
};

} // namespace

QPoint PlacedFrameTopLeft(const QRect& Frame, const QRect& Available) {
    if (Available.isEmpty()) {
        return Frame.topLeft();
    }
    return {PlacedStart(Frame.left(), Frame.width(), Available.left(), Available.right() + 1),
            PlacedStart(Frame.top(), Frame.height(), Available.top(), Available.bottom() + 1)};
}

void KeepOnScreen(QWidget& Window) {
    auto* Watch = static_cast<TFrameWatch*>(
        Window.findChild<QObject*>(TFrameWatch::Name, Qt::FindDirectChildrenOnly));
    if (!Watch) {
        Watch = new TFrameWatch(Window);
    }
    Watch->Place();
}
