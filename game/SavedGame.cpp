/*
 * Turns a game into save file bytes and back. Encoding writes the fields in a fixed order without
 * checking them; decoding must read them in that same order, since nothing in the file marks where
 * a field starts. TReader keeps the read position and refuses a file that runs out, while the
 * checks refuse values outside their ranges. Any refusal leaves by exception, so a caller never
 * receives a half-read game.
 */
#include "SavedGame.h"

#include "KrelvinaUnit.h"
#include "RefusalReasons.h"

#include <cmath>

namespace {

// Three int32 fields of 4 bytes each; must change together with the fields written per car.
constexpr std::size_t CarRecordBytes = 12;
constexpr std::int32_t LargestColour = 0xFFFFFF;
constexpr std::int32_t LowestDifficulty = -1;
constexpr std::int32_t HighestDifficulty = 2;

// Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void PutUint32(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8) {
        Out.push_back(static_cast<std::uint8_t>(Value >> Shift));
    }
}

void PutInt32(std::vector<std::uint8_t>& Out, std::int32_t Value) {
    // The cast wraps modulo 2^32, so -80 is stored as 0xFFFFFFB0 and TReader::Int32 turns it back
    // into -80.
    PutUint32(Out, static_cast<std::uint32_t>(Value));
}

// The compilers' bit cast: the browser's C++ library has no std::bit_cast.
void PutDouble(std::vector<std::uint8_t>& Out, double Value) {
    const auto Bits = __builtin_bit_cast(std::uint64_t, Value);
    // Low half first, which makes the eight bytes one little-endian number, as Take(8) expects.
    PutUint32(Out, static_cast<std::uint32_t>(Bits));
    PutUint32(Out, static_cast<std::uint32_t>(Bits >> 32));
}

class TReader {
public:
    explicit TReader(std::span<const std::uint8_t> Bytes) : Bytes(Bytes) {}

    // Cannot wrap below zero: Take moves Offset only after checking that enough bytes remain.
    std::size_t Left() const { return Bytes.size() - Offset; }

    std::int32_t Int32(const TSavedPlace& Place) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Take(4, Place)));
    }
    double Double(const TSavedPlace& Place) { return __builtin_bit_cast(double, Take(8, Place)); }

private:
    std::span<const std::uint8_t> Bytes;
    std::size_t Offset = 0;

    std::uint64_t Take(std::size_t Size, const TSavedPlace& Place) {
        if (Left() < Size) {
            throw ESavedGameError(EndsEarlyText(Bytes.size(), Place));
        }
        std::uint64_t Value = 0;
        for (std::size_t I = 0; I < Size; ++I) {
            // Widened to 64 bits before the shift, because the last byte of a double moves up by
            // 56.
            Value |= std::uint64_t{Bytes[Offset + I]} << (8 * I);
        }
        Offset += Size;
        return Value;
    }
};

void Refuse(const std::string& Why) {
    throw ESavedGameError(Why);
}

void CheckRange(const TSavedPlace& Place, std::int32_t Value, std::int32_t Low, std::int32_t High) {
    if (Value < Low || Value > High) {
        Refuse(OutsideRangeText(Place, Value, Low, High));
    }
}

// The x limits include both waiting places, -80 for cars going right and the picture width for
// cars going left. Speed starts at 1 because a standing car would never leave its lane.
void CheckCar(const TSavedCar& Car, int Lane, int Index, const TSavedGameBounds& Bounds) {
    CheckRange({TSavedItem::CarColour, Lane, Index}, Car.F, 0, LargestColour);
    CheckRange({TSavedItem::CarPosition, Lane, Index}, Car.SurX, -SirkaA, Bounds.Width);
    CheckRange({TSavedItem::CarSpeed, Lane, Index}, Car.Rychlost, 1, Bounds.Width);
}

} // namespace

std::vector<std::uint8_t> EncodeSavedGame(const TSavedGame& Game) {
    std::vector<std::uint8_t> Out;
    PutInt32(Out, Game.Obtiaznost);
    PutDouble(Out, Game.X);
    PutDouble(Out, Game.Y);
    for (const auto& Lane : Game.Lanes) {
        PutInt32(Out, static_cast<std::int32_t>(Lane.size()));
        for (const TSavedCar& Car : Lane) {
            PutInt32(Out, Car.F);
            PutInt32(Out, Car.SurX);
            PutInt32(Out, Car.Rychlost);
        }
    }
    return Out;
}

TSavedGame DecodeSavedGame(std::span<const std::uint8_t> Bytes, const TSavedGameBounds& Bounds) {
    TReader Reader(Bytes);
    TSavedGame Game;
    Game.Obtiaznost = Reader.Int32({TSavedItem::Difficulty});
    // Must come before LaneCountFor, which would accept any other number and quietly keep the
    // current lane count.
    CheckRange({TSavedItem::Difficulty}, Game.Obtiaznost, LowestDifficulty, HighestDifficulty);
    Game.X = Reader.Double({TSavedItem::PlayerX});
    Game.Y = Reader.Double({TSavedItem::PlayerY});
    const bool Inside = std::isfinite(Game.X) && std::isfinite(Game.Y) && Game.X >= 0 &&
                        Game.X <= Bounds.Width && Game.Y >= 0 && Game.Y <= Bounds.Height;
    if (!Inside) {
        Refuse(PlayerOutsideText(Game.X, Game.Y, Bounds.Width, Bounds.Height));
    }
    // Difficulty 1 gives 5 lanes; -1 gives the count in Bounds.
    const int LaneCount = LaneCountFor(Game.Obtiaznost, Bounds.LaneCount);
    Game.Lanes.resize(LaneCount);
    for (int I = 0; I < LaneCount; ++I) {
        const std::int32_t Count = Reader.Int32({TSavedItem::CarCount, I});
        // Dividing avoids an overflowing Count * 12: with 30 bytes left, 2 cars pass and 3 are
        // refused. The sign is tested first, since a negative count would become huge in the cast.
        // A count that passes may still leave too few bytes for later lanes, which Take then
        // catches.
        if (Count > 0 && static_cast<std::size_t>(Count) > Reader.Left() / CarRecordBytes) {
            Refuse(TooManyCarsText(I, Count, Reader.Left(), CarRecordBytes));
        }
        for (std::int32_t J = 0; J < Count; ++J) {
            TSavedCar Car;
            Car.F = Reader.Int32({TSavedItem::CarColour, I, J});
            Car.SurX = Reader.Int32({TSavedItem::CarPosition, I, J});
            Car.Rychlost = Reader.Int32({TSavedItem::CarSpeed, I, J});
            CheckCar(Car, I, J, Bounds);
            Game.Lanes[I].push_back(Car);
        }
    }
    return Game;
}
