#pragma once

#include "RobotUnit.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A growable list of robots of one kind that owns them. Indices stay stable
// while robots are erased; Compact closes the gaps afterwards. A group of a
// subclass hands its robots out as that subclass.
template <class TItem> class TRobotGroupOf {
    static_assert(std::is_base_of_v<TRobot, TItem>);

public:
    TRobotGroupOf() = default;
    virtual ~TRobotGroupOf() = default;
    TRobotGroupOf(const TRobotGroupOf&) = delete;
    TRobotGroupOf& operator=(const TRobotGroupOf&) = delete;

    // Entry I (nullptr when erased), or nullptr when I is not an entry.
    TItem* GetRobot(int I) const { return I >= 0 && I < FNum ? FR[I].get() : nullptr; }

    // Appends the robot as the last entry.
    void NewRobot(std::unique_ptr<TItem> Robot) {
        if (Capacity() == FNum) {
            FR.resize(FR.size() + Growth);
        }
        FR[FNum] = std::move(Robot);
        ++FNum;
    }

    // Frees the robot of entry I and leaves the entry empty.
    void EraseRobot(int I) {
        if (I >= 0 && I < FNum) {
            FR[I].reset();
        }
    }

    // Removes the empty entries, keeping the order of the rest.
    void Compact() {
        int J = 0;
        for (int I = 0; I < FNum; ++I) {
            if (FR[I]) {
                if (I != J) {
                    FR[J] = std::move(FR[I]);
                }
                ++J;
            }
        }
        FNum = J;
    }

    int Count() const { return FNum; }
    int Capacity() const { return static_cast<int>(FR.size()); }

private:
    static constexpr int Growth = 10;

    std::vector<std::unique_ptr<TItem>> FR; // the slots; entries are 0 ... FNum-1
    int FNum = 0;
};

using TRobotGroup = TRobotGroupOf<TRobot>;
