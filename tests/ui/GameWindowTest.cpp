#include "Application.h"
#include "Keys.h"
#include "KrelvinaUnit.h"
#include "UiFixture.h"
#include "unit2.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The game window prepared by the tests; it is put back to "no game" after each.
class TGameWindowTest : public TUiTest {
protected:
    TForm2* Window = Form2;

    void TearDown() override {
        Window->FormDestroy();
        Window->Timer1.SetEnabled(false);
        TUiTest::TearDown();
    }

    void Press(std::uint16_t Key) {
        const std::uint16_t Pressed = Key;
        Window->FormKeyDown(Key);
        EXPECT_EQ(Key, Pressed); // the handler leaves the key alone
    }
};

TEST_F(TGameWindowTest, NewGameRunsAndTheKeysMoveThePlayer) {
    SetObtiaznost(0);
    ASSERT_TRUE(Hra);
    EXPECT_TRUE(Window->Timer1.Enabled());
    EXPECT_EQ(PocetPruhov, 3);
    EXPECT_EQ(Hra->C, &Window->Image1);

    Press(VK_UP);
    Press(VK_UP);
    Press(VK_LEFT);
    Press(VK_DOWN);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    EXPECT_EQ(Hra->Hrac->FX, 240);
    EXPECT_EQ(Hra->Hrac->FY, 595);

    Press(VK_S);
    EXPECT_TRUE(fs::is_regular_file(SaveFileName));
}

TEST_F(TGameWindowTest, EndedGameIgnoresMovesAndSavingButLoads) {
    SetObtiaznost(1);
    Hra->Koniec(0);
    ASSERT_FALSE(Window->Timer1.Enabled());
    Press(VK_UP);
    Press(VK_S);
    EXPECT_EQ(Hra->Hrac->FY, 600);
    EXPECT_FALSE(fs::exists(SaveFileName));

    // Without a save, N lets the ended game run on.
    Press(VK_N);
    EXPECT_TRUE(Window->Timer1.Enabled());
}

TEST_F(TGameWindowTest, ResumingLoadsTheSaveOrStartsAtMediumDifficulty) {
    Nacitaj();
    EXPECT_EQ(Obtiaznost, 1);
    EXPECT_EQ(PocetPruhov, 5);
    EXPECT_TRUE(Window->Timer1.Enabled());

    SetObtiaznost(2);
    Press(VK_UP);
    Press(VK_S);
    SetObtiaznost(0);
    Nacitaj();
    EXPECT_EQ(Obtiaznost, 2);
    EXPECT_EQ(PocetPruhov, 8);
    EXPECT_EQ(Hra->Hrac->FY, 595);
}

TEST_F(TGameWindowTest, MissingRoadPictureLeavesNoGame) {
    SetObtiaznost(1);
    fs::remove("draha.bmp");
    EXPECT_ANY_THROW(SetObtiaznost(2));
    EXPECT_FALSE(Hra);
    EXPECT_FALSE(Window->Timer1.Enabled());
}

} // namespace
