#pragma once

#include "Controls.h"
#include "THra.h"
#include "Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The game window: its image is the game's surface, its 20 ms timer the
// game's clock, and its keys move the player, save and load.
class TForm2 : public TForm {
public:
    TForm2();
    ~TForm2() override;

    // The client area: the largest of the program's windows.
    static constexpr int Width = 502;
    static constexpr int Height = 600;

    TImage Image1{this, 0, 0, 500, 600};
    TTimer Timer1{20};

    void FormCreate();
    void FormDestroy();
    void FormKeyDown(std::uint16_t& Key);
    void Timer1Timer();

private:
    void StandingStillOnError(const std::function<void()>& Action);
    void PlayKey(std::uint16_t Key);
};

// The game window once made, else null.
extern TForm2* Form2;
// The game window, made the first time a game needs it, so that the start
// of the program pays nothing for it.
TForm2& GameWindow();
// The current game, owned here; null until the first game is prepared.
extern std::unique_ptr<THra> Hra;

// A new game at difficulty Ob, running.
void SetObtiaznost(int Ob);
// A game at difficulty 1 with the saved game loaded into it, running.
void Nacitaj();
// Makes Bytes, a save file brought from another computer, the saved game:
// checked as Nacitaj checks the saved game, then saved as S saves.
void TakeInSavedGame(const std::vector<std::uint8_t>& Bytes);
