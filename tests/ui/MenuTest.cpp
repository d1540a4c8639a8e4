/*
 * Drives the menu by calling its timer handler and clicking its buttons, then checks the globals,
 * pictures and windows that result. Each test calls CreateMenu once its files are as it wants
 * them, since the menu loads its picture while it is built. A button that opens a modal window
 * blocks until that window closes, so CloseWhenShown must be called before the click.
 */
#include "KrelvinaUnit.h"
#include "UiFixture.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>

namespace {

// The menu, made afresh for each test, with the rules window beside it.
class TMenuTest : public TUiTest {
protected:
    std::unique_ptr<TForm1> Menu;
    std::unique_ptr<TForm3> Rules;

    void SetUp() override {
        TUiTest::SetUp();
        Rules = std::make_unique<TForm3>();
        Form3 = Rules.get();
    }
    // The windows go before TUiTest::TearDown, which drops the report hooks and the data folder.
    // Form2 belongs to the process-wide environment and outlives the test, so it is not deleted:
    // its destroy handler is called by hand and its clock stopped, or a game started here would
    // tick on into the next test.
    void TearDown() override {
        Menu.reset();
        Form1 = nullptr;
        Rules.reset();
        Form3 = nullptr;
        Form2->FormDestroy();
        Form2->Timer1.SetEnabled(false);
        TUiTest::TearDown();
    }
    void CreateMenu() {
        Menu = std::make_unique<TForm1>();
        Form1 = Menu.get();
    }

    // Closes the window as soon as its modal loop runs, and says whether it
    // was shown then.
    static std::shared_ptr<bool> CloseWhenShown(TForm* Window) {
        auto Shown = std::make_shared<bool>(false);
        // A zero timer fires at the next turn of an event loop, normally the modal one that the
        // click enters. If none starts, it waits for a later loop, perhaps after the caller has
        // dropped the flag; hence the shared pointer.
        QTimer::singleShot(0, [Window, Shown] {
            *Shown = Window->Visible();
            Window->Window()->close();
        });
        return Shown;
    }

    static const QImage& Picture() { return Form1->Image1.Picture(); }
    static bool Shows(const std::unique_ptr<TBitmap>& Frame) {
        return Frame && Picture() == Frame->Picture();
    }
};

TEST_F(TMenuTest, StartsWithEasyAndTheFirstFrame) {
    CreateMenu();
    EXPECT_TRUE(Reports.empty());
    EXPECT_EQ(Menu->ComboBox1.Text(), "Ľahká");
    EXPECT_EQ(Menu->ComboBox1.ItemIndex(), 0);
    EXPECT_EQ(Poradie, 1);
    ASSERT_TRUE(B1 && B2 && B3);
    EXPECT_EQ(B1->Width(), 133);
    EXPECT_EQ(B1->Height(), 300);
    EXPECT_TRUE(Shows(B1));
    EXPECT_TRUE(Menu->Timer1.Enabled());
    EXPECT_EQ(Menu->Timer1.Interval(), 300);
}

TEST_F(TMenuTest, TrafficLightCyclesThroughItsFrames) {
    CreateMenu();
    // Four steps share three frames: step 2 shows B2, 3 shows B3, 4 shows B2 again and 1 shows B1.
    // Eight ticks go round twice, so the wrap from 4 to 1 is met both times.
    const std::unique_ptr<TBitmap>* Expected[] = {&B2, &B3, &B2, &B1, &B2, &B3, &B2, &B1};
    const int Steps[] = {2, 3, 4, 1, 2, 3, 4, 1};
    for (int Tick = 0; Tick < 8; ++Tick) {
        Menu->Timer1Timer();
        EXPECT_EQ(Poradie, Steps[Tick]) << "tick " << Tick;
        EXPECT_TRUE(Shows(*Expected[Tick])) << "tick " << Tick;
    }
    // The frames are cut from the thirds of the picture.
    TBitmap Whole;
    Whole.LoadFromFile("semafor.bmp");
    for (int Frame = 0; Frame < 3; ++Frame) {
        const TBitmap& Cut = *(Frame == 0 ? B1 : Frame == 1 ? B2 : B3);
        EXPECT_TRUE(Cut.Picture() == Whole.Picture().copy(Frame * 133, 0, 133, 300)) << Frame;
    }
}

TEST_F(TMenuTest, MissingTrafficLightIsReportedOnceAndTheMenuWorks) {
    std::filesystem::remove("semafor.bmp");
    Poradie = 0; // as when the program starts
    CreateMenu();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find("semafor.bmp"), std::string::npos);
    EXPECT_EQ(Menu->ComboBox1.ItemIndex(), 0);
    EXPECT_EQ(Poradie, 0);
    EXPECT_FALSE(B1);
    // The middle of the 133 by 300 frame is white before and after a tick, so ticking without
    // frames draws nothing there.
    EXPECT_EQ(Menu->Image1.Canvas().Pixel(66, 150), clWhite);
    Menu->Timer1Timer();
    EXPECT_EQ(Poradie, 1);
    EXPECT_EQ(Menu->Image1.Canvas().Pixel(66, 150), clWhite);
}

TEST_F(TMenuTest, StartPassesTheSelectedIndexUnchecked) {
    CreateMenu();
    struct TCase {
        const char* Typed; // nullptr: pick the item
        int Item;
        int Difficulty;
        int Lanes;
    };
    for (const TCase& Case :
         {TCase{nullptr, 2, 2, 8}, TCase{nullptr, 0, 0, 3}, TCase{"ťažšia", 1, -1, 3}}) {
        Menu->ComboBox1.SetItemIndex(Case.Item);
        // Typing comes after the pick and undoes it: item 1 is chosen, then the typed text turns
        // the index into -1, which reaches Obtiaznost as it is and gives 3 lanes, like index 0.
        if (Case.Typed) {
            Menu->ComboBox1.SetText(Case.Typed);
        }
        const auto Shown = CloseWhenShown(Form2);
        Menu->Button1.Click();
        EXPECT_TRUE(*Shown) << Case.Difficulty;
        EXPECT_EQ(Obtiaznost, Case.Difficulty);
        EXPECT_EQ(PocetPruhov, Case.Lanes);
        // Closing the window leaves the game running unseen.
        EXPECT_TRUE(Form2->Timer1.Enabled());
        EXPECT_FALSE(Form2->Visible());
    }
}

TEST_F(TMenuTest, ResumingIgnoresTheDifficultyBox) {
    CreateMenu();
    // Index 2 would give 8 lanes if the box were read, so the 5 lanes below show that it was not.
    Menu->ComboBox1.SetItemIndex(2);
    const auto Shown = CloseWhenShown(Form2);
    Menu->Button4.Click();
    EXPECT_TRUE(*Shown);
    EXPECT_EQ(Obtiaznost, 1);
    EXPECT_EQ(PocetPruhov, 5);
}

TEST_F(TMenuTest, MissingRoadPictureKeepsTheGameWindowClosed) {
    CreateMenu();
    std::filesystem::remove("draha.bmp");
    const auto Shown = CloseWhenShown(Form2);
    Menu->Button1.Click();
    // The click enters no modal loop here, so the closing timer is still pending. Running it now
    // makes the flag say whether the window is visible, and keeps the timer from closing Form2 in
    // a later test.
    QCoreApplication::processEvents();
    EXPECT_FALSE(*Shown);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find("draha.bmp"), std::string::npos);
    EXPECT_FALSE(Hra);
}

// The stored layout was made for text of these metrics: every caption must fit
// its control at the font it is really drawn in.
TEST_F(TMenuTest, EveryCaptionFitsItsControl) {
    CreateMenu();
    const QString WindowFont = QStringLiteral("Liberation Sans");
    struct TCaption {
        QWidget* Control;
        QString Text;
        bool OwnFont;
    };
    std::vector<TCaption> Captions;
    for (auto* Label : Menu->Window()->findChildren<QLabel*>()) {
        const bool OwnFont = Label->text() == "KRELVINA" || Label->text() == "Pomoc:";
        Captions.push_back({Label, Label->text(), OwnFont});
    }
    for (auto* Button : Menu->Window()->findChildren<QPushButton*>()) {
        Captions.push_back({Button, Button->text(), false});
    }
    // An exact count keeps the loop below from passing on nothing; a label or button added to the
    // menu has to be counted here.
    ASSERT_EQ(Captions.size(), 8u);
    for (const TCaption& Caption : Captions) {
        const QFont Font = Caption.Control->font();
        const std::string Name = Caption.Text.toStdString();
        if (!Caption.OwnFont) {
            // QFont holds what was asked for, while QFontInfo tells which font was really matched,
            // so a missing font shows up here.
            EXPECT_EQ(QFontInfo(Font).family(), WindowFont) << Name;
            EXPECT_EQ(QFontInfo(Font).pointSize(), 9) << Name;
        }
        EXPECT_LE(QFontMetrics(Font).horizontalAdvance(Caption.Text), Caption.Control->width())
            << Name;
    }
}

TEST_F(TMenuTest, RulesButtonShowsTheRules) {
    CreateMenu();
    const auto Shown = CloseWhenShown(Form3);
    Menu->Button2.Click();
    EXPECT_TRUE(*Shown);
    EXPECT_FALSE(Form3->Visible());
}

} // namespace
