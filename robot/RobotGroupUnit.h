#pragma once

#include "RobotUnit.h"

#include <vector>

// A growable list of robots that owns them. Indices stay stable while robots
// are erased; Compact closes the gaps afterwards.
class TRobotGroup {
public:
    TRobotGroup() = default;
    virtual ~TRobotGroup();
    TRobotGroup(const TRobotGroup&) = delete;
    TRobotGroup& operator=(const TRobotGroup&) = delete;

    // Entry I (nullptr when erased), or nullptr when I is not an entry.
    TRobot* GetRobot(int I) const;
    // Appends the robot as the last entry and takes ownership of it.
    void NewRobot(TRobot* Robot);
    // Frees the robot of entry I and leaves the entry empty.
    void EraseRobot(int I);
    // Removes the empty entries, keeping the order of the rest.
    void Compact();

    int Count() const { return FNum; }
    int Capacity() const { return static_cast<int>(FR.size()); }

private:
    static constexpr int Growth = 10;

    std::vector<TRobot*> FR; // the slots; entries are 0 ... FNum-1
    int FNum = 0;
};
