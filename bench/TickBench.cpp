// What one tick of the game costs, next to the least any tick must pay:
// clearing the frame and copying the road picture onto it.
#include "Application.h"
#include "Bitmap.h"
#include "Controls.h"
#include "KrelvinaUnit.h"
#include "Random.h"
#include "RobotUnit.h"
#include "ShownPicture.h"
#include "Surface.h"
#include "THra.h"
#include "Timer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

const std::string RoadPicture = KRELVINA_DATA_DIR "/draha.bmp";

// Ticks long enough for every lane to fill up and empty again.
constexpr int SteadyStateTicks = 5000;

// A game at difficulty 2 with a fixed seed, ticked into its steady state.
struct TSteadyGame {
    TTimer Timer{20};
    THra Hra{&TestSurface(), RoadPicture, 2, &Timer};

    TSteadyGame() {
        for (int I = 0; I < SteadyStateTicks; ++I) {
            Hra.Tik();
        }
    }
    ~TSteadyGame() { Hra.Ukonci(); }
};

void Tik(benchmark::State& State) {
    SetRandSeed(2026);
    TSteadyGame Game;
    THra& Hra = Game.Hra;
    int Cars = 0;
    for (auto _ : State) {
        Hra.Tik();
        for (const auto& Lane : Hra.PoleAut) {
            Cars += Lane->Count();
        }
    }
    State.counters["cars"] = benchmark::Counter(Cars, benchmark::Counter::kAvgIterations);
}
BENCHMARK(Tik);

// What the game window does after each tick: finding the pixels that
// differ from the frame it showed after the tick before.
void TickChanges(benchmark::State& State) {
    SetRandSeed(2026);
    TSteadyGame Game;
    TCanvas& Canvas = TestSurface().Canvas();
    TShownPicture Shown(TestSurface().Picture());
    Shown.TakeChanges(Canvas.TakeChanges());
    for (auto _ : State) {
        State.PauseTiming();
        Game.Hra.Tik();
        State.ResumeTiming();
        benchmark::DoNotOptimize(Shown.TakeChanges(Canvas.TakeChanges()));
    }
}
BENCHMARK(TickChanges);

void CarNakresli(benchmark::State& State) {
    TestSurface(); // bound before anything draws
    CS(clSilver);
    Obtiaznost = 2;
    TAuto Car(0, &TestSurface());
    Car.SurX = 100;
    for (auto _ : State) {
        Car.Nakresli();
    }
}
BENCHMARK(CarNakresli);

// The same car painted straight onto a picture of the same size with
// QPainter: the least a car can cost, for CarNakresli to be held against.
void CarQPainter(benchmark::State& State) {
    QImage Picture(500, 600, QImage::Format_RGB32);
    Picture.fill(Qt::lightGray);
    const QColor Body = QColor::fromRgb(0x3050A0);
    const double X = 100, Y = 110;
    const QPointF Outline[] = {{X, Y},           {X, Y - 20},      {X + 20, Y - 25},
                               {X + 25, Y - 45}, {X + 55, Y - 45}, {X + 60, Y - 25},
                               {X + 80, Y - 20}, {X + 80, Y}};
    for (auto _ : State) {
        QPainter Painter(&Picture);
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Qt::black);
        Painter.drawEllipse(QPointF(X + 20, Y), 10, 10);
        Painter.drawEllipse(QPointF(X + 60, Y), 10, 10);
        Painter.setPen(QPen(Body, 3));
        Painter.setBrush(Body);
        Painter.drawPolygon(Outline, static_cast<int>(std::size(Outline)));
        Painter.setPen(QPen(Body, 5));
        Painter.drawLine(QPointF(X, Y), QPointF(X + 80, Y));
        Painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CarQPainter);

void Kolizia(benchmark::State& State) {
    TTimer Timer(20);
    THra Hra(&TestSurface(), RoadPicture, 2, &Timer);
    CS(clSilver); // nothing to hit: every one of the outline's pixels is read
    for (auto _ : State) {
        benchmark::DoNotOptimize(Hra.Kolizia());
    }
    Hra.Ukonci();
}
BENCHMARK(Kolizia);

// The floor of a tick that paints its whole frame: clearing a 500 x 600
// 32-bit frame and copying the road picture onto it, straight in memory,
// with no canvas that could skip the work.
void ClearAndCopyFrame(benchmark::State& State) {
    TBitmap Road;
    Road.LoadFromFile(RoadPicture);
    const QImage& Source = Road.Picture();
    QImage Frame(Source.size(), QImage::Format_RGB32);
    for (auto _ : State) {
        Frame.fill(Qt::white);
        for (int Row = 0; Row < Frame.height(); ++Row) {
            std::memcpy(Frame.scanLine(Row), Source.constScanLine(Row), Frame.bytesPerLine());
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ClearAndCopyFrame);

} // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // Under Node.js there is no page for Qt's browser platform: the pictures
    // are drawn on images alone, as in the web build's tests.
    QCoreApplication App(argc, argv);
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication App(argc, argv);
#endif
    // A game that ends would wait for a person to close its message box.
    Application.OnMessageBox = [](const std::string&, const std::string&, int) { return 1; };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
