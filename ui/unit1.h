#pragma once

#include "Bitmap.h"
#include "Controls.h"
#include "StdCtrls.h"
#include "Timer.h"

#include <memory>

// The main menu: difficulty, new game, resumed game, rules, and a traffic
// light that changes every 300 ms.
class TForm1 : public TForm {
public:
    TForm1();
    ~TForm1() override;

    TComboBox ComboBox1{this, 128, 56, 96, 23, "obtiažnosť"};
    TButton Button1{this, 136, 88, 75, 25, "ŠTART"};
    TLabel Label1{this, 48, 8, 248, 41, "KRELVINA"};
    TButton Button2{this, 136, 152, 75, 25, "Pravidlá hry"};
    TButton Button4{this, 123, 120, 101, 25, "Hraj ulozenu hru"};
    TImage Image1{this, 104, 184, 133, 300};
    TLabel Label2{this, 242, 432, 39, 15, "'s': uloz"};
    TLabel Label3{this, 242, 448, 54, 15, "'n': nacitaj"};
    TLabel Label4{this, 242, 408, 53, 18, "Pomoc:"};
    TLabel Label5{this, 8, 488, 84, 15, "© tím Krelvina"};
    TTimer Timer1{300};

    void FormCreate();
    void FormDestroy();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void Button4Click();
};

extern TForm1* Form1;
// The traffic light's three frames, cut from its picture at start-up.
extern std::unique_ptr<TBitmap> B1, B2, B3;
// The animation step: 0 before the first frame is drawn, then 1 ... 4.
extern int Poradie;
// The canvas of the menu's image, borrowed.
extern TCanvas* G;
