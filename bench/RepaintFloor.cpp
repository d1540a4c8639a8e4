// The least a running game can cost: a window of the game's size that does
// nothing but repaint two car-sized areas every 20 ms, the way the game
// window does, with no game behind it. bench/game_cpu.sh measures it next
// to the game.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int Width = 500;
constexpr int Height = 600;
const QSize Car(94, 57);

class TFloorWindow : public QWidget {
public:
    TFloorWindow() : Picture(Width, Height, QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle("Krelvina hra");
        setFixedSize(Width, Height);
        Picture.fill(Qt::lightGray);
    }

    void Tick() {
        Step = (Step + 5) % (Width - Car.width());
        const QRect First(QPoint(Step, 100), Car);
        const QRect Second(QPoint(Width - Car.width() - Step, 400), Car);
        // Only the two areas change, in a colour of their own each tick.
        QPainter Painter(&Picture);
        const QColor Colour = Step % 2 ? Qt::darkGray : Qt::lightGray;
        Painter.fillRect(First, Colour);
        Painter.fillRect(Second, Colour);
        Painter.end();
        repaint(QRegion(First) + Second);
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        QPainter Painter(this);
        for (const QRect& Rect : Event->region()) {
            Painter.drawImage(Rect.topLeft(), Picture, Rect);
        }
    }

private:
    QImage Picture;
    int Step = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Sent over the X connection, as the game sends its repaints.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QApplication App(argc, argv);
    TFloorWindow Window;
    Window.show();
    QTimer Timer;
    Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&Timer, &QTimer::timeout, &Window, [&Window] { Window.Tick(); });
    Timer.start(20);
    return App.exec();
}
