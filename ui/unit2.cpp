#include "unit2.h"

#include "Application.h"
#include "EventBoundary.h"
#include "GameFolder.h"
#include "Keys.h"
#include "KrelvinaUnit.h"
#include "Random.h"
#include "SaveFile.h"

TForm2* Form2 = nullptr;
std::unique_ptr<THra> Hra;

namespace {

constexpr int ResumedDifficulty = 1;

// Shuts down the previous game before the next one takes over the shared
// lane count and difficulty.
void PrepareGame(int Difficulty) {
    TForm2& Window = GameWindow();
    if (Hra) {
        Window.Timer1.SetEnabled(false);
        Hra->Ukonci();
        Hra.reset();
    }
    TCanvas& Canvas = Window.Image1.Canvas();
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.FillRect(Window.Image1.ClientRect());
    Hra = std::make_unique<THra>(&Window.Image1, RoadPicture, Difficulty, &Window.Timer1);
}

} // namespace

TForm2::TForm2() : TForm("Krelvina hra", Width, Height) {
    SetPosition(833, 81);
    Timer1.OnTimer = [this] { Timer1Timer(); };
    OnKeyDown = [this](std::uint16_t& Key) { FormKeyDown(Key); };
    Guard([this] { FormCreate(); });
}

TForm2::~TForm2() {
    FormDestroy();
}

void TForm2::FormCreate() {
    Randomize();
    DoubleBuffered = true;
}

void TForm2::FormDestroy() {
    if (Hra) {
        Hra->Ukonci();
        Hra.reset();
    }
}

// A key or a tick that fails is reported while the game stands still: no car
// moves under the report, and a failing tick opens one report, not one every
// tick. Once the report closes, the game goes on from where it stood.
void TForm2::StandingStillOnError(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const std::exception& Error) {
        const bool Running = Timer1.Enabled();
        Timer1.SetEnabled(false);
        ReportError(Error);
        if (Running) {
            Timer1.SetEnabled(true);
        }
    }
}

void TForm2::Timer1Timer() {
    StandingStillOnError([] { Hra->Tik(); });
}

void TForm2::FormKeyDown(std::uint16_t& Key) {
    StandingStillOnError([this, &Key] { PlayKey(Key); });
}

void TForm2::PlayKey(std::uint16_t Key) {
    if (Timer1.Enabled()) {
        switch (Key) {
        case VK_LEFT:
            Hra->Smer("vlavo");
            break;
        case VK_UP:
            Hra->Smer("hore");
            break;
        case VK_RIGHT:
            Hra->Smer("vpravo");
            break;
        case VK_DOWN:
            Hra->Smer("dole");
            break;
        case VK_S:
            Hra->Ulozenie();
            break;
        default:
            break;
        }
    }
    if (Key == VK_N) {
        Hra->Nacitanie();
    }
}

TForm2& GameWindow() {
    if (!Form2) {
        Form2 = Application.CreateForm<TForm2>();
    }
    return *Form2;
}

void SetObtiaznost(int Ob) {
    PrepareGame(Ob);
    GameWindow().Timer1.SetEnabled(true);
}

void Nacitaj() {
    PrepareGame(ResumedDifficulty);
    Hra->Nacitanie();
    GameWindow().Timer1.SetEnabled(true);
}

void TakeInSavedGame(const std::vector<std::uint8_t>& Bytes) {
    const TForm2& Window = GameWindow();
    TakeInSaveFile(Bytes, {Window.Image1.Width(), Window.Image1.Height(),
                           LaneCountFor(ResumedDifficulty, PocetPruhov)});
}
