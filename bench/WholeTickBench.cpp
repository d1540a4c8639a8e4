// What a tick costs the way the running game pays for it, on a real X
// server: the timer's event, the tick, finding what changed, the put to the
// screen, the menu's traffic light and the event loop's waking and waiting,
// each tick 20 ms after the last as in play. The figure is the whole
// process's CPU time (every thread, the kernel's share included) per tick;
// "core_%" is that time's share of the wall clock, what bench/game_cpu.sh
// reads from /proc. bench/whole_tick.sh runs it on an Xvfb of its own.
#include "Application.h"
#include "FloorWindow.h"
#include "Random.h"
#include "unit1.h"
#include "unit2.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// As long as bench/game_cpu.sh measures: 30 s of ticks.
constexpr int MeasuredTicks = 1500;
// Before measuring, so that the caches and the server are in their running state.
constexpr int WarmUpTicks = 250;
// Ticks of the game run straight, without waiting, for every lane to fill
// up and empty again before the game is shown.
constexpr int SteadyStateTicks = 5000;

double ProcessSeconds() {
    timespec Now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + Now.tv_nsec * 1e-9;
}

// Counts the timer's ticks, calling its handler as before.
class TTickCounter {
public:
    explicit TTickCounter(TTimer& Timer) {
        Timer.OnTimer = [this, Handler = Timer.OnTimer] {
            Handler();
            ++Ticks;
        };
    }

    // Lets the event loop run, waiting as the program does, until the timer
    // has fired once more; the tick's changes are shown when the loop is next
    // about to wait, at the start of the following call.
    void WaitForTick() const {
        const int Before = Ticks;
        while (Ticks == Before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

private:
    int Ticks = 0;
};

void Measure(benchmark::State& State, TTimer& Timer) {
    const TTickCounter Counter(Timer);
    for (int I = 0; I < WarmUpTicks; ++I) {
        Counter.WaitForTick();
    }
    const double CpuBefore = ProcessSeconds();
    const auto WallBefore = std::chrono::steady_clock::now();
    for (auto _ : State) {
        Counter.WaitForTick();
        if (!Timer.Enabled()) {
            State.SkipWithError("the game ended");
            break;
        }
    }
    if (State.error_occurred()) {
        return;
    }
    const std::chrono::duration<double> Wall = std::chrono::steady_clock::now() - WallBefore;
    State.counters["core_%"] = 100 * (ProcessSeconds() - CpuBefore) / Wall.count();
}

// The program as it runs: the menu with its traffic light, and the game
// window playing "Ťažká" with a fixed seed, the player standing still below
// the lanes.
void Game(benchmark::State& State) {
    // A game that ends would wait for a person to close its message box.
    Application.OnMessageBox = [](const std::string&, const std::string&, int) { return 1; };
    auto Menu = std::make_unique<TForm1>();
    Form1 = Menu.get();
    auto Window = std::make_unique<TForm2>();
    Form2 = Window.get();
    Menu->Show();
    SetRandSeed(2026);
    SetObtiaznost(2);
    for (int I = 0; I < SteadyStateTicks; ++I) {
        Hra->Tik();
    }
    Window->Show();
    Measure(State, Window->Timer1);
    Window.reset();
    Menu.reset();
    Form2 = nullptr;
    Form1 = nullptr;
}
BENCHMARK(Game)->Iterations(MeasuredTicks)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// bench/repaint_floor's window: what any program pays for waking every 20 ms
// and showing two moving cars.
void Floor(benchmark::State& State) {
    TFloorWindow Floor;
    Floor.Form.Show();
    Floor.Timer.SetEnabled(true);
    Measure(State, Floor.Timer);
}
BENCHMARK(Floor)->Iterations(MeasuredTicks)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    // The game reads its pictures from its working directory.
    QDir::setCurrent(QStringLiteral(KRELVINA_DATA_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
