// An image given by its caller is bound without any search, as the game binds
// the game window's image. The binding happens once per process, so this
// file is a test binary of its own with one test.
#include "Controls.h"
#include "RobotUnit.h"

#include <gtest/gtest.h>

namespace {

TEST(TBindingImageTest, ImageGivenIsBoundAndClearedWhite) {
    ASSERT_EQ(MyImage, nullptr) << "something bound the surface before this test";
    TImage Image(nullptr, 0, 0, 20, 10);
    Image.Canvas().Brush.Color = clRed;
    Image.Canvas().FillRect(Image.ClientRect());
    SetImage(&Image);
    EXPECT_EQ(MyImage, &Image);
    EXPECT_EQ(Image.Canvas().Pixel(19, 9), clWhite);
    TRobot Robot;
    EXPECT_EQ(Robot.FX, 10);
    EXPECT_EQ(Robot.FY, 5);
}

} // namespace
