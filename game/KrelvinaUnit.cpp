/*
 * Holds the difficulty and lane count shared across the game, and maps one to the other.
 */
#include "KrelvinaUnit.h"

int Obtiaznost = 0;
int PocetPruhov = 8;

int LaneCountFor(int Difficulty, int Current) {
    switch (Difficulty) {
    case 0:
        return 3;
    case 1:
        return 5;
    case 2:
        return 8;
    default:
        return Current;
    }
}
