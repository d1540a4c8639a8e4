/*
 * Keeps owned robots in slots 0 to FNum-1. Erasing deletes a robot but leaves a null slot, which
 * the destructor can delete harmlessly; Compact slides the survivors down in order and lowers
 * FNum.
 */
#include "RobotGroupUnit.h"

TRobotGroup::~TRobotGroup() {
    for (int I = 0; I < FNum; ++I) {
        delete FR[I];
    }
}

TRobot* TRobotGroup::GetRobot(int I) const {
    return I >= 0 && I < FNum ? FR[I] : nullptr;
}

void TRobotGroup::NewRobot(TRobot* Robot) {
    if (Capacity() == FNum) {
        FR.resize(FR.size() + Growth, nullptr);
    }
    FR[FNum] = Robot;
    ++FNum;
}

void TRobotGroup::EraseRobot(int I) {
    if (I >= 0 && I < FNum) {
        delete FR[I];
        FR[I] = nullptr;
    }
}

void TRobotGroup::Compact() {
    int J = 0;
    for (int I = 0, Count = FNum; I < Count; ++I) {
        if (FR[I]) {
            FR[J] = FR[I];
            ++J;
        }
    }
    FNum = J;
}
