#include "ImageView.h"

#include "Canvas.h"
#include "SharedPicture.h"
#include "ShownPicture.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

TImageView::TImageView(QWidget* Parent, const QImage& Picture, TCanvas& Canvas)
    : QWidget(Parent), Picture(Picture), Canvas(Canvas) {
    // Only this widget needs a window of its own on the server. Qt would
    // give one to every sibling, and to theirs, so that they stack right;
    // the forms' controls do not overlap their image controls, and each
    // window costs the server a clip and an exposure of its own.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    Shared = TSharedPicture::For({[this] { return static_cast<std::uint32_t>(window()->winId()); },
                                  [this] { return static_cast<std::uint32_t>(winId()); },
                                  [this] { return static_cast<std::uint32_t>(internalWinId()); },
                                  devicePixelRatioF(), [this] { LeaveToQt(); }},
                                 Picture.size());
    // What was shown is kept where it is put from; an image control's
    // picture keeps its size, so it stays there, also once Qt paints.
    Shown = std::make_unique<TShownPicture>(Picture, Shared ? Shared->Image() : QImage());
    Sharing = Shared != nullptr;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_PaintOnScreen, Sharing);
    // Changes are shown when the event loop is about to wait: after the
    // handler that drew them has returned, and before a box it opened waits
    // for an answer. Posting an event for it instead would wake the loop
    // once more on every tick.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] {
                if (Pending) {
                    ShowChanges();
                }
            });
}

TImageView::~TImageView() = default;

void TImageView::PictureChanged() {
#ifdef __EMSCRIPTEN__
    // The browser's event loop never says it is about to wait: the changes
    // are shown once the handler that drew them has returned to it.
    if (!Pending) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (Pending) {
                    ShowChanges();
                }
            },
            Qt::QueuedConnection);
    }
#endif
    Pending = true;
}

QPaintEngine* TImageView::paintEngine() const {
    return Sharing ? nullptr : QWidget::paintEngine();
}

// The server refused a put, or the control's new window does not take the
// shared pixels: Qt paints the whole picture from now on.
void TImageView::LeaveToQt() {
    Sharing = false;
    setAttribute(Qt::WA_PaintOnScreen, false);
    update();
}

void TImageView::paintEvent(QPaintEvent* Event) {
    Canvas.PaintPendingFill();
    if (Sharing) {
        // What was shown is the picture again everywhere once the changes
        // are taken, so the uncovered part is put from it.
        ShowChanges();
        Shared->Put({Event->region().begin(), Event->region().end()});
        return;
    }
    QPainter Painter(this);
    if (devicePixelRatioF() != 1) {
        // A rectangle's edges fall between device pixels on a screen
        // scaled by a fraction, and drawn alone it would sample those
        // pixels differently from the whole picture. Drawn whole, the
        // painter's clip keeps it to the region.
        Painter.drawImage(0, 0, Picture);
        return;
    }
    for (const QRect& Rect : Event->region()) {
        Painter.drawImage(Rect.topLeft(), Picture, Rect);
    }
}

void TImageView::ShowChanges() {
    Pending = false;
    const std::vector<QRect> Changes = Shown->TakeChanges(Canvas.TakeChanges());
    if (Changes.empty()) {
        return;
    }
    if (Sharing) {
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
