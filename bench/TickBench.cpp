// What one tick of the game costs, next to the least any tick must pay:
// clearing the frame and copying the road picture onto it.
#include "Application.h"
#include "Bitmap.h"
#include "Controls.h"
#include "KrelvinaUnit.h"
#include "Random.h"
#include "RobotUnit.h"
#include "Surface.h"
#include "THra.h"
#include "Timer.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

const std::string RoadPicture = KRELVINA_DATA_DIR "/draha.bmp";

// Ticks long enough for every lane to fill up and empty again.
constexpr int SteadyStateTicks = 5000;

void Tik(benchmark::State& State) {
    SetRandSeed(2026);
    TTimer Timer(20);
    THra Hra(&TestSurface(), RoadPicture, 2, &Timer);
    for (int I = 0; I < SteadyStateTicks; ++I) {
        Hra.Tik();
    }
    int Cars = 0;
    for (auto _ : State) {
        Hra.Tik();
        for (const auto& Lane : Hra.PoleAut) {
            Cars += Lane->Count();
        }
    }
    State.counters["cars"] = benchmark::Counter(Cars, benchmark::Counter::kAvgIterations);
    Hra.Ukonci();
}
BENCHMARK(Tik);

void CarNakresli(benchmark::State& State) {
    CS(clSilver);
    Obtiaznost = 2;
    TAuto Car(0, &TestSurface());
    Car.SurX = 100;
    for (auto _ : State) {
        Car.Nakresli();
    }
}
BENCHMARK(CarNakresli);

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

void ClearAndCopyFrame(benchmark::State& State) {
    TBitmap Road;
    Road.LoadFromFile(RoadPicture);
    TCanvas& Canvas = TestSurface().Canvas();
    for (auto _ : State) {
        Canvas.Brush.Color = clWhite;
        Canvas.FillRect(TestSurface().ClientRect());
        Canvas.Draw(0, 0, Road);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ClearAndCopyFrame);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication App(argc, argv);
    // A game that ends would wait for a person to close its message box.
    Application.OnMessageBox = [](const std::string&, const std::string&, int) { return 1; };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
