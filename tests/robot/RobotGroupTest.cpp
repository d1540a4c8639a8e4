/*
 * Checks how a TRobotGroup owns its robots: adding, looking up by index, erasing, compacting and
 * destroying. The robots used here write their number into a list when they are freed, and the
 * fixture holds both that list and the group. A test compares the pointers it got from Add with
 * what GetRobot returns, and the list with the numbers it expects. Destroying the group at the end
 * of a test brings out the robots that were still held, so a leak shows as a missing number and a
 * double release as a repeated one.
 */
#include "RobotGroupUnit.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// A robot that notes its number when it is freed. It starts from zeroed
// fields, so it needs no drawing surface.
struct TCountedRobot : TRobot {
    // Value serves as the robot's number. The list is held by reference and must outlive the
    // robot.
    TCountedRobot(std::vector<int>& Freed, int Id) : TRobot(TZeroed{}), Freed(Freed) { Value = Id; }
    ~TCountedRobot() override { Freed.push_back(Value); }
    std::vector<int>& Freed;
};

struct TRobotGroupTest : testing::Test {
    // Declared before Group on purpose: members are destroyed in reverse order, so robots freed
    // along with the group still find the list alive.
    std::vector<int> Freed;
    std::unique_ptr<TRobotGroup> Group = std::make_unique<TRobotGroup>();

    TRobot* Add(int Id) {
        auto Robot = std::make_unique<TCountedRobot>(Freed, Id);
        // The address is taken before the move empties Robot. It is good for comparing, but not
        // for use once the entry is erased.
        TRobot* Added = Robot.get();
        Group->NewRobot(std::move(Robot));
        return Added;
    }
    // The numbers of the robots freed so far, in ascending order.
    std::vector<int> FreedSorted() const {
        std::vector<int> Sorted = Freed;
        std::sort(Sorted.begin(), Sorted.end());
        return Sorted;
    }
};

// Range(3) is 0, 1, 2. A sorted list equal to it has no number missing and none twice.
std::vector<int> Range(int Count) {
    std::vector<int> Numbers(Count);
    std::iota(Numbers.begin(), Numbers.end(), 0);
    return Numbers;
}

TEST_F(TRobotGroupTest, NewGroupHasNoEntries) {
    EXPECT_EQ(Group->Count(), 0);
    EXPECT_EQ(Group->GetRobot(0), nullptr);
    EXPECT_EQ(Group->GetRobot(-1), nullptr);
    Group->EraseRobot(0);
    Group->Compact();
    EXPECT_EQ(Group->Count(), 0);
    EXPECT_EQ(Group->GetRobot(0), nullptr);
    Group.reset();
    EXPECT_TRUE(Freed.empty());
}

TEST_F(TRobotGroupTest, ErasedEntryStaysEmptyUntilCompact) {
    TRobot* A = Add(0);
    TRobot* B = Add(1);
    TRobot* C = Add(2);
    ASSERT_EQ(Group->Count(), 3);
    EXPECT_EQ(Group->GetRobot(0), A);
    EXPECT_EQ(Group->GetRobot(1), B);
    EXPECT_EQ(Group->GetRobot(2), C);

    // Erasing frees the robot at once but leaves its slot, so later indices do not shift and Count
    // stays 3.
    Group->EraseRobot(1);
    EXPECT_EQ(Freed, std::vector<int>{1});
    EXPECT_EQ(Group->GetRobot(1), nullptr);
    EXPECT_EQ(Group->GetRobot(2), C);
    EXPECT_EQ(Group->Count(), 3);

    Group->Compact();
    EXPECT_EQ(Group->Count(), 2);
    // Compacting closes the gap and keeps the order: C moves from index 2 to 1.
    EXPECT_EQ(Group->GetRobot(0), A);
    EXPECT_EQ(Group->GetRobot(1), C);
    EXPECT_EQ(Group->GetRobot(2), nullptr);
    EXPECT_EQ(Freed, std::vector<int>{1});

    Group.reset();
    EXPECT_EQ(FreedSorted(), Range(3));
}

TEST_F(TRobotGroupTest, IndicesOutsideTheEntriesAreIgnored) {
    for (int I = 0; I < 3; ++I) {
        Add(I);
    }
    Group->EraseRobot(1);
    // Erasing an empty entry again must free nothing, so the list still holds a single 1.
    Group->EraseRobot(1);
    EXPECT_EQ(Freed, std::vector<int>{1});
    // 3 is the first index past the entries; the two extremes would expose arithmetic on the index
    // that overflows.
    for (int I : {-1, 3, 4, 10, INT_MIN, INT_MAX}) {
        Group->EraseRobot(I);
        EXPECT_EQ(Group->GetRobot(I), nullptr) << I;
    }
    EXPECT_EQ(Freed, std::vector<int>{1});
    EXPECT_EQ(Group->Count(), 3);
    EXPECT_NE(Group->GetRobot(0), nullptr);
    EXPECT_NE(Group->GetRobot(2), nullptr);
}

TEST_F(TRobotGroupTest, GrowsByTenAndCompactKeepsTheRoom) {
    std::vector<TRobot*> Robots;
    for (int I = 0; I < 10; ++I) {
        Robots.push_back(Add(I));
    }
    EXPECT_EQ(Group->Capacity(), 10);
    // The eleventh robot no longer fits in ten slots, so the room grows to twenty and the earlier
    // pointers must survive the move.
    Robots.push_back(Add(10));
    EXPECT_EQ(Group->Capacity(), 20);
    EXPECT_EQ(Group->Count(), 11);
    for (int I = 0; I < 11; ++I) {
        EXPECT_EQ(Group->GetRobot(I), Robots[I]) << I;
    }
    EXPECT_EQ(Group->GetRobot(11), nullptr);

    // Takes out the first, the last and two adjacent entries, leaving 11 - 4 = 7.
    for (int I : {0, 3, 4, 10}) {
        Group->EraseRobot(I);
    }
    Group->Compact();
    EXPECT_EQ(Group->Count(), 7);
    EXPECT_EQ(Group->Capacity(), 20);
    // Old indices of the survivors in their new order: slot 2 now holds what was robot 5.
    const int Kept[] = {1, 2, 5, 6, 7, 8, 9};
    for (int I = 0; I < 7; ++I) {
        EXPECT_EQ(Group->GetRobot(I), Robots[Kept[I]]) << I;
    }
    EXPECT_EQ(Group->GetRobot(7), nullptr);
}

TEST_F(TRobotGroupTest, CompactOfOnlyErasedEntriesStartsAgainAtZero) {
    for (int I = 0; I < 3; ++I) {
        Add(I);
    }
    for (int I = 0; I < 3; ++I) {
        Group->EraseRobot(I);
    }
    Group->Compact();
    EXPECT_EQ(Group->Count(), 0);
    EXPECT_EQ(Group->GetRobot(0), nullptr);

    TRobot* D = Add(3);
    EXPECT_EQ(Group->Count(), 1);
    EXPECT_EQ(Group->GetRobot(0), D);
    Group.reset();
    EXPECT_EQ(FreedSorted(), Range(4));
}

TEST_F(TRobotGroupTest, NewRobotAfterCompactReplacesTheStaleSlot) {
    Add(0);
    TRobot* B = Add(1);
    TRobot* C = Add(2);
    Group->EraseRobot(0);
    Group->Compact();
    // Slot 2 held C, which now lives in slot 1: it is no entry.
    Group->EraseRobot(2);
    EXPECT_EQ(Group->GetRobot(2), nullptr);
    EXPECT_EQ(Freed, std::vector<int>{0});
    // The new robot goes into slot 2, and what was left there must not be freed by the overwrite.
    TRobot* D = Add(3);
    EXPECT_EQ(Group->Count(), 3);
    EXPECT_EQ(Group->GetRobot(0), B);
    EXPECT_EQ(Group->GetRobot(1), C);
    EXPECT_EQ(Group->GetRobot(2), D);
    EXPECT_EQ(Freed, std::vector<int>{0});
    Group.reset();
    EXPECT_EQ(FreedSorted(), Range(4));
}

TEST_F(TRobotGroupTest, EveryRobotIsFreedExactlyOnce) {
    // Erased may name an index twice. The case with 12 robots keeps 9 after compacting and adds
    // 12, so its 21 entries outgrow the room of 20 once more.
    const struct {
        int First;
        std::vector<int> Erased;
        bool Compact;
        int Later;
    } Cases[] = {
        {0, {}, false, 0},          {5, {}, false, 0},  {5, {0, 0, 4}, false, 0},
        {5, {0, 2, 4}, true, 0},    {5, {1}, true, 3},  {5, {0, 1, 2, 3, 4}, true, 2},
        {12, {0, 5, 11}, true, 12}, {10, {9}, true, 1}, {3, {2}, true, 0},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.First << " robots, " << Case.Erased.size()
                                        << " erasures, then " << Case.Later);
        Freed.clear();
        Group = std::make_unique<TRobotGroup>();
        int Next = 0;
        for (; Next < Case.First; ++Next) {
            Add(Next);
        }
        for (int I : Case.Erased) {
            Group->EraseRobot(I);
        }
        if (Case.Compact) {
            Group->Compact();
        }
        // Next runs on from the first batch, so numbers stay unique and Range(Next) covers both
        // batches.
        for (int I = 0; I < Case.Later; ++I, ++Next) {
            Add(Next);
        }
        Group.reset();
        EXPECT_EQ(FreedSorted(), Range(Next));
    }
}

} // namespace
