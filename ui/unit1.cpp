/*
 * Runs the main menu: it starts a new or resumed game, shows the rules, and animates a traffic
 * light. Construction cuts one picture into three frames held in globals, and timer ticks then
 * draw them through G. The game buttons first prepare a running game through the game window's
 * functions and then show that window modally.
 */
#include "unit1.h"

#include "EventBoundary.h"
#include "GameFolder.h"
#include "Random.h"
#include "unit2.h"
#include "unit3.h"

TForm1* Form1 = nullptr;
std::unique_ptr<TBitmap> B1, B2, B3;
int Poradie = 0;
TCanvas* G = nullptr;

namespace {

constexpr int FrameWidth = 133;
constexpr int FrameHeight = 300;
constexpr TColor MenuColour = 0x80FF80;
// Free fonts that stand in for the title's and the help note's own fonts.
const char* const TitleSubstitute = "DejaVu Serif";
const char* const HelpSubstitute = "Liberation Sans";

// Index counts frames from the left: 2 copies x from 266 to 399. The result holds its own pixels,
// so the picture can be freed afterwards.
std::unique_ptr<TBitmap> CutFrame(const TBitmap& Picture, int Index) {
    auto Frame = std::make_unique<TBitmap>();
    Frame->SetSize(FrameWidth, FrameHeight);
    Frame->Canvas().CopyRect({0, 0, FrameWidth, FrameHeight}, Picture.Canvas(),
                             {Index * FrameWidth, 0, (Index + 1) * FrameWidth, FrameHeight});
    return Frame;
}

// A frame is null if loading the picture failed; the tick then draws nothing.
void DrawFrame(const std::unique_ptr<TBitmap>& Frame) {
    if (Frame) {
        G->Draw(0, 0, *Frame);
    }
}

} // namespace

TForm1::TForm1() : TForm("Krelvina", 336, 510) {
    SetPosition(335, 86);
    SetColor(MenuColour);
    Label1.SetFont({"Algerian", TitleSubstitute, 37, true, clRed});
    Label4.SetFont({"Arial Black", HelpSubstitute, 13, true, clBlack});
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer1.SetEnabled(true);
    Guard([this] { FormCreate(); });
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::FormCreate() {
    Randomize();
    // The item's index is passed on as the difficulty, so the order matters: 0, 1, 2.
    for (const char* Level : {"Ľahká", "Stredná", "Ťažká"}) {
        ComboBox1.AddItem(Level);
    }
    ComboBox1.SetItemIndex(0);
    DoubleBuffered = true;
    G = &Image1.Canvas();
    G->Brush.Color = clWhite;
    G->Brush.Style = TBrushStyle::bsSolid;
    G->FillRect(Image1.ClientRect());
    auto Sem = std::make_unique<TBitmap>();
    Sem->LoadFromFile(DataFilePath(LightPicture));
    B1 = CutFrame(*Sem, 0);
    B2 = CutFrame(*Sem, 1);
    B3 = CutFrame(*Sem, 2);
    Sem.reset();
    DrawFrame(B1);
    Poradie = 1;
}

void TForm1::FormDestroy() {
    B1.reset();
    B2.reset();
    B3.reset();
    // G points into Image1, which dies with the form.
    G = nullptr;
}

// Four ticks make one cycle, B2, B3, B2, B1, so the middle frame shows both ways. Step 0 also
// lands in the default case.
void TForm1::Timer1Timer() {
    switch (Poradie) {
    case 1:
        Poradie = 2;
        DrawFrame(B2);
        break;
    case 2:
        Poradie = 3;
        DrawFrame(B3);
        break;
    case 3:
        Poradie = 4;
        DrawFrame(B2);
        break;
    default:
        Poradie = 1;
        DrawFrame(B1);
        break;
    }
}

void TForm1::Button1Click() {
    SetObtiaznost(ComboBox1.ItemIndex());
    GameWindow().ShowModal();
}

void TForm1::Button4Click() {
    // If loading throws, the game window is not shown.
    Nacitaj();
    GameWindow().ShowModal();
}

void TForm1::Button2Click() {
    Form3->ShowModal();
}
