/*
 * Words Slovak messages about files that cannot be read or saved and about saved games that are
 * refused. An error number is first sorted into a cause; the message functions then join the
 * quoted file name, the cause's wording and, for a save, the assurance that the earlier one is
 * unchanged. Reasons for a refusal are fragments without a capital or a full stop, because
 * RefusedSaveText sets them between its own colon and full stop.
 */
#include "Messages.h"

#include <cerrno>
#include <sstream>

namespace {

std::string Quoted(const std::string& File) {
    return "„" + File + "“";
}

// Gives a clause that fits after a colon. Writing matters only for a missing permission, where the
// folder is named too.
std::string CauseText(TFileCause Cause, int ErrorNumber, bool Writing) {
    switch (Cause) {
    case TFileCause::Missing:
        return "taký súbor neexistuje";
    case TFileCause::NoPermission:
        return Writing ? "chýba oprávnenie zapisovať doň alebo do jeho priečinka"
                       : "chýba oprávnenie ho čítať";
    case TFileCause::Folder:
        return "je to priečinok, nie súbor";
    case TFileCause::DiskFull:
        return "disk je plný";
    case TFileCause::ReadOnlyDisk:
        return "disk je len na čítanie";
    case TFileCause::NotABitmap:
        return "nie je to obrázok BMP";
    // Leaves the switch to share the return below, which also serves a value outside the
    // enumeration.
    case TFileCause::Other:
        break;
    }
    return "chyba systému číslo " + std::to_string(ErrorNumber);
}

// Turns a count from 0 into a written ordinal: 0 gives "1." and 2 gives "3.".
std::string Ordinal(int FromZero) {
    return std::to_string(FromZero + 1) + ".";
}

std::string InLane(int Lane) {
    return " v " + Ordinal(Lane) + " pruhu zhora";
}

// The place as the subject of a sentence ("farba 1. auta v 2. pruhu zhora")
// or after "uprostred" ("farby 1. auta v 2. pruhu zhora").
std::string PlaceText(const TSavedPlace& Place, bool Genitive) {
    // Shared by the three car items below. It starts with a space so that it can follow the noun
    // directly: Car 0 in Lane 1 gives " 1. auta v 2. pruhu zhora".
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
    // Reached only by a value outside the enumeration, since each listed item returns above.
    return {};
}

// As a person reads it: 235, 600.5, nan, 1e+300.
std::string Number(double Value) {
    // The stream's default format keeps six significant digits and drops trailing zeros, where
    // std::to_string would turn 600.5 into 600.500000.
    std::ostringstream Text;
    Text << Value;
    return Text.str();
}

} // namespace

// Never gives NotABitmap, which no error number stands for; whoever decodes the file passes that
// cause directly. An unlisted number, 0 included, gives Other.
TFileCause FileCauseOf(int ErrorNumber) {
    switch (ErrorNumber) {
    case ENOENT:
    case ENOTDIR:
        return TFileCause::Missing;
    case EACCES:
    case EPERM:
        return TFileCause::NoPermission;
    case EISDIR:
        return TFileCause::Folder;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TFileCause::DiskFull;
    case EROFS:
        return TFileCause::ReadOnlyDisk;
    default:
        return TFileCause::Other;
    }
}

std::string CannotReadText(const std::string& File, TFileCause Cause, int ErrorNumber) {
    return "Súbor " + Quoted(File) + " sa nedá prečítať: " + CauseText(Cause, ErrorNumber, false) +
           ".";
}

std::string CannotSaveText(const std::string& File, TFileCause Cause, int ErrorNumber) {
    return "Hru sa nedá uložiť do súboru " + Quoted(File) + ": " +
           CauseText(Cause, ErrorNumber, true) + ". Predtým uložená hra zostala, ako bola.";
}

std::string ShortSaveText(const std::string& File, TFileCause Cause, int ErrorNumber,
                          std::int64_t Written, std::int64_t Size) {
    return "Hru sa nedá uložiť do súboru " + Quoted(File) + ": " +
           CauseText(Cause, ErrorNumber, true) + " (zapísalo sa len " + std::to_string(Written) +
           " z " + std::to_string(Size) + " bajtov). Predtým uložená hra zostala, ako bola.";
}

std::string RefusedSaveText(const std::string& File, const std::string& Reason) {
    return "Uložená hra zo súboru " + Quoted(File) + " sa nedá načítať: " + Reason +
           ". Hra zostala, ako bola.";
}

// The place is in the genitive, as "uprostred" demands: 10 and PlayerX give "súbor sa končí po 10
// bajtoch, uprostred polohy x hráča".
std::string EndsEarlyText(std::size_t FileSize, const TSavedPlace& Place) {
    return "súbor sa končí po " + std::to_string(FileSize) + " bajtoch, uprostred " +
           PlaceText(Place, true);
}

// Here the place is the subject, so it stays in the nominative: Difficulty with 7, 0 and 2 gives
// "obťažnosť je 7, povolené je 0 až 2".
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
