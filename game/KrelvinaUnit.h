#pragma once

// Constants and game-wide state of the motorway game.

constexpr int VyskaA = 50; // nominal car height; nothing computes with it
constexpr int SirkaA = 80; // car length, also how far a car waits beyond the left edge
constexpr int VyskaP = 60; // lane pitch: the wheel line of lane L lies at 60 * L + 110
constexpr int KrokH = 5;   // the player's step per move

// The wheel line of lane 0.
constexpr int FirstWheelLine = 110;

// Difficulty of the current game: 0, 1, 2 from the menu; -1 is possible.
extern int Obtiaznost;
// Lanes in use, numbered from 0 at the top.
extern int PocetPruhov;

// Lanes for a difficulty: 0, 1, 2 give 3, 5, 8; any other keeps Current.
int LaneCountFor(int Difficulty, int Current);
