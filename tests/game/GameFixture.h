#pragma once

#include "Application.h"
#include "KrelvinaUnit.h"
#include "Random.h"
#include "Surface.h"
#include "THra.h"
#include "Timer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The committed road picture.
inline const std::string RoadPicturePath = KRELVINA_DATA_DIR "/draha.bmp";

struct TShownMessage {
    std::string Text;
    std::string Caption;
    bool TimerEnabled; // as the game left its timer when the box came up
};

// A game on the test surface with a fixed seed; message boxes are recorded
// instead of shown.
class TGameTest : public testing::Test {
protected:
    TTimer Timer{20};
    std::unique_ptr<THra> Hra;
    std::vector<TShownMessage> Messages;

    void SetUp() override {
        SetRandSeed(12345);
        Application.OnMessageBox = [this](const std::string& Text, const std::string& Caption,
                                          int) {
            Messages.push_back({Text, Caption, Timer.Enabled()});
            return 1;
        };
    }
    void TearDown() override {
        if (Hra) {
            Hra->Ukonci();
        }
        Application.OnMessageBox = nullptr;
    }

    THra& NewGame(int Difficulty) {
        if (Hra) {
            Hra->Ukonci();
        }
        Hra = std::make_unique<THra>(&TestSurface(), RoadPicturePath, Difficulty, &Timer);
        Timer.SetEnabled(true);
        return *Hra;
    }

    // Appends a car with the given place and speed to a lane, bypassing the
    // entry rule.
    TAuto& PutCar(int Lane, int SurX, int Rychlost, TColor F = 0x3050A0) {
        auto Car = std::make_unique<TAuto>(Lane, &TestSurface());
        Car->SurX = SurX;
        Car->Rychlost = Rychlost;
        Car->F = F;
        TAuto& Put = *Car;
        Hra->PoleAut[Lane]->NewRobot(std::move(Car));
        return Put;
    }
};
