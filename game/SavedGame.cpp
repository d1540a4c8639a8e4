#include "SavedGame.h"

#include "KrelvinaUnit.h"

#include <bit>
#include <cmath>
#include <sstream>

namespace {

constexpr std::size_t CarRecordBytes = 12;
constexpr std::int32_t LargestColour = 0xFFFFFF;
constexpr std::int32_t LowestDifficulty = -1;
constexpr std::int32_t HighestDifficulty = 2;

void PutUint32(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8) {
        Out.push_back(static_cast<std::uint8_t>(Value >> Shift));
    }
}

void PutInt32(std::vector<std::uint8_t>& Out, std::int32_t Value) {
    PutUint32(Out, static_cast<std::uint32_t>(Value));
}

void PutDouble(std::vector<std::uint8_t>& Out, double Value) {
    const auto Bits = std::bit_cast<std::uint64_t>(Value);
    PutUint32(Out, static_cast<std::uint32_t>(Bits));
    PutUint32(Out, static_cast<std::uint32_t>(Bits >> 32));
}

class TReader {
public:
    explicit TReader(std::span<const std::uint8_t> Bytes) : Bytes(Bytes) {}

    std::size_t Left() const { return Bytes.size() - Offset; }

    std::int32_t Int32(const std::string& What) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Take(4, What)));
    }
    double Double(const std::string& What) { return std::bit_cast<double>(Take(8, What)); }

private:
    std::span<const std::uint8_t> Bytes;
    std::size_t Offset = 0;

    std::uint64_t Take(std::size_t Size, const std::string& What) {
        if (Left() < Size) {
            throw ESavedGameError("the file ends after " + std::to_string(Bytes.size()) +
                                  " bytes, in " + What);
        }
        std::uint64_t Value = 0;
        for (std::size_t I = 0; I < Size; ++I) {
            Value |= std::uint64_t{Bytes[Offset + I]} << (8 * I);
        }
        Offset += Size;
        return Value;
    }
};

// As a person reads it: 235, 600.5, nan, 1e+300.
std::string Number(double Value) {
    std::ostringstream Text;
    Text << Value;
    return Text.str();
}

void Refuse(const std::string& Why) {
    throw ESavedGameError(Why);
}

void CheckCar(const TSavedCar& Car, const std::string& Where, const TSavedGameBounds& Bounds) {
    if (Car.F < 0 || Car.F > LargestColour) {
        Refuse("colour " + std::to_string(Car.F) + " of " + Where + " is not a 24-bit colour");
    }
    if (Car.SurX < -SirkaA || Car.SurX > Bounds.Width) {
        Refuse("position " + std::to_string(Car.SurX) + " of " + Where + " is outside " +
               std::to_string(-SirkaA) + " ... " + std::to_string(Bounds.Width));
    }
    if (Car.Rychlost < 1 || Car.Rychlost > Bounds.Width) {
        Refuse("speed " + std::to_string(Car.Rychlost) + " of " + Where + " is outside 1 ... " +
               std::to_string(Bounds.Width));
    }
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
    Game.Obtiaznost = Reader.Int32("the difficulty");
    if (Game.Obtiaznost < LowestDifficulty || Game.Obtiaznost > HighestDifficulty) {
        Refuse("difficulty " + std::to_string(Game.Obtiaznost) + " is not -1, 0, 1 or 2");
    }
    Game.X = Reader.Double("the player's x");
    Game.Y = Reader.Double("the player's y");
    const bool Inside = std::isfinite(Game.X) && std::isfinite(Game.Y) && Game.X >= 0 &&
                        Game.X <= Bounds.Width && Game.Y >= 0 && Game.Y <= Bounds.Height;
    if (!Inside) {
        Refuse("the player's position (" + Number(Game.X) + ", " + Number(Game.Y) +
               ") lies outside the picture");
    }
    const int LaneCount = LaneCountFor(Game.Obtiaznost, Bounds.LaneCount);
    Game.Lanes.resize(LaneCount);
    for (int I = 0; I < LaneCount; ++I) {
        const std::string Lane = "lane " + std::to_string(I);
        const std::int32_t Count = Reader.Int32("the car count of " + Lane);
        if (Count > 0 && static_cast<std::size_t>(Count) > Reader.Left() / CarRecordBytes) {
            Refuse(Lane + " claims " + std::to_string(Count) + " cars but only " +
                   std::to_string(Reader.Left()) + " bytes follow");
        }
        for (std::int32_t J = 0; J < Count; ++J) {
            const std::string Where = "car " + std::to_string(J) + " in " + Lane;
            TSavedCar Car;
            Car.F = Reader.Int32("the colour of " + Where);
            Car.SurX = Reader.Int32("the position of " + Where);
            Car.Rychlost = Reader.Int32("the speed of " + Where);
            CheckCar(Car, Where, Bounds);
            Game.Lanes[I].push_back(Car);
        }
    }
    return Game;
}
