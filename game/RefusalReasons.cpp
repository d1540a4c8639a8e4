/*
 * Builds the Slovak clauses that say why a saved game is refused. PlaceText names the spot in the
 * grammatical case the sentence needs, and the public functions join it with the offending
 * numbers. DecodeSavedGame throws the results as exception text, and RefusedSaveText later sets
 * them into a full sentence, so they carry no closing full stop.
 */
#include "RefusalReasons.h"

#include <sstream>

namespace {

std::string Ordinal(int FromZero) {
    return std::to_string(FromZero + 1) + ".";
}

std::string InLane(int Lane) {
    return " v " + Ordinal(Lane) + " pruhu zhora";
}

// The place as the subject of a sentence ("farba 1. auta v 2. pruhu zhora")
// or after "uprostred" ("farby 1. auta v 2. pruhu zhora").
std::string PlaceText(const TSavedPlace& Place, bool Genitive) {
    // Built before the switch whatever the item is; only the three car items use it, so Car and
    // Lane may stay 0 for the rest.
    const std::string Car = " " + Ordinal(Place.Car) + " auta" + InLane(Place.Lane);
    switch (Place.Item) {
    case TSavedItem::Difficulty:
        return Genitive ? "obťažnosti" : "obťažnosť";
    case TSavedItem::PlayerX:
        return Genitive ? "polohy x hráča" : "poloha x hráča";
    case TSavedItem::PlayerY:
        return Genitive ? "polohy y hráča" : "poloha y hráča";
    case TSavedItem::CarCount:
        return (Genitive ? "počtu áut" : "počet áut") + InLane(Place.Lane);
    case TSavedItem::CarColour:
        return (Genitive ? "farby" : "farba") + Car;
    case TSavedItem::CarPosition:
        return (Genitive ? "polohy" : "poloha") + Car;
    case TSavedItem::CarSpeed:
        return (Genitive ? "rýchlosti" : "rýchlosť") + Car;
    }
    // Reached only if Item holds none of the listed values.
    return {};
}

// As a person reads it: 235, 600.5, nan, 1e+300.
std::string Number(double Value) {
    // A stream prints six significant digits and drops trailing zeros, where std::to_string would
    // turn 600.5 into 600.500000.
    std::ostringstream Text;
    Text << Value;
    return Text.str();
}

} // namespace

std::string EndsEarlyText(std::size_t FileSize, const TSavedPlace& Place) {
    return "súbor sa končí po " + std::to_string(FileSize) + " bajtoch, uprostred " +
           PlaceText(Place, true);
}

// Lane 1, car 0, position 700 with a range of -80 to 600 reads "poloha 1. auta v 2. pruhu zhora je
// 700, povolené je -80 až 600".
std::string OutsideRangeText(const TSavedPlace& Place, std::int64_t Value, std::int64_t Low,
                             std::int64_t High) {
    return PlaceText(Place, false) + " je " + std::to_string(Value) + ", povolené je " +
           std::to_string(Low) + " až " + std::to_string(High);
}

std::string PlayerOutsideText(double X, double Y, int Width, int Height) {
    return "poloha hráča je (" + Number(X) + ", " + Number(Y) + "), povolené je x od 0 do " +
           std::to_string(Width) + " a y od 0 do " + std::to_string(Height);
}

std::string TooManyCarsText(int Lane, std::int64_t Count, std::size_t BytesLeft,
                            std::size_t BytesPerCar) {
    return "počet áut" + InLane(Lane) + " je " + std::to_string(Count) + ", ale súbor má už len " +
           std::to_string(BytesLeft) + " bajtov a jedno auto zaberá " + std::to_string(BytesPerCar);
}
