#include "mouse_math.h"

#include <gtest/gtest.h>

// Scale 2, content area at physical (200, 100) measuring 1000 x 800: the
// content spans points x 100..600 and y 50..450.
TEST(MousePos, PointerRelativeToContentInLogicalPixels) {
  struct Case {
    double px, py;
    bool inside;
    double x, y;
  } cases[] = {
      {150, 80, true, 50, 30},
      {600, 80, true, 500, 30},   // on the right edge: inside
      {601, 80, false, 0, 0},
      {100, 50, true, 0, 0},      // top-left corner
      {99, 80, false, 0, 0},
      {150, 49, false, 0, 0},
      {150, 450, true, 50, 400},  // bottom edge: inside
      {150, 451, false, 0, 0},
  };
  for (const auto& c : cases) {
    auto r = tinuvo::pointer_in_content({c.px, c.py, 2, 200, 100, 1000, 800});
    ASSERT_EQ(r.ok(), c.inside) << c.px << "," << c.py;
    if (c.inside) {
      EXPECT_DOUBLE_EQ((*r)[0], c.x);
      EXPECT_DOUBLE_EQ((*r)[1], c.y);
    } else {
      EXPECT_EQ(r.error(), "Mouse not in window.");
    }
  }
}

TEST(MousePos, ScaleOneAndInvalidScale) {
  auto r = tinuvo::pointer_in_content({310, 220, 1, 300, 200, 1300, 856});
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ((*r)[0], 10);
  EXPECT_DOUBLE_EQ((*r)[1], 20);
  EXPECT_FALSE(tinuvo::pointer_in_content({0, 0, 0, 0, 0, 10, 10}).ok());
}
