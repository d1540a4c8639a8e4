#include "ImageView.h"

#include "Canvas.h"
#include "SharedPicture.h"
#include "ShownPicture.h"

#include <QAbstractEventDispatcher>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace {

std::unique_ptr<TSharedPicture> SharedPictureFor(QWidget& View, QSize Size) {
    return TSharedPicture::For(
        {[&View] { return static_cast<std::uint32_t>(View.winId()); },
         [&View] { return static_cast<std::uint32_t>(View.internalWinId()); },
         View.devicePixelRatioF()},
        Size);
}

} // namespace

TImageView::TImageView(QWidget* Parent, const QImage& Picture, TCanvas& Canvas)
    : QWidget(Parent), Picture(Picture), Canvas(Canvas),
      Shared(SharedPictureFor(*this, Picture.size())),
      // What was shown is kept where it is put from; an image control's
      // picture keeps its size, so it stays there.
      Shown(std::make_unique<TShownPicture>(Picture, Shared ? Shared->Image() : QImage())) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_PaintOnScreen, Shared != nullptr);
    // Changes are shown when the event loop is about to wait: after the
    // handler that drew them has returned, and before a box it opened waits
    // for the player. Posting an event for it instead would wake the loop
    // once more on every tick.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] {
                if (Pending) {
                    ShowChanges();
                }
            });
}

TImageView::~TImageView() = default;

QPaintEngine* TImageView::paintEngine() const {
    return Shared ? nullptr : QWidget::paintEngine();
}

void TImageView::paintEvent(QPaintEvent* Event) {
    Canvas.PaintPendingFill();
    if (Shared) {
        // What was shown is the picture again everywhere once the changes
        // are taken, so the uncovered part is put from it.
        ShowChanges();
        Shared->Put({Event->region().begin(), Event->region().end()});
        return;
    }
    QPainter Painter(this);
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
