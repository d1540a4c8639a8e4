// One game window per test process, as in the program: its image is the
// drawing surface, which stays bound for the whole run.
#include "unit2.h"

#include <gtest/gtest.h>

namespace {

class TGameWindowEnvironment : public testing::Environment {
public:
    void SetUp() override { Form2 = new TForm2; }
    void TearDown() override {
        delete Form2;
        Form2 = nullptr;
    }
};

const auto* const Environment = testing::AddGlobalTestEnvironment(new TGameWindowEnvironment);

} // namespace
