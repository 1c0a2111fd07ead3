/*
 * Divides the physical content origin and size by the scale so they can be compared with the
 * logical pointer: scale 2, content_x 200 and pointer_x 150 give x 50.
 */
#include "mouse_math.h"

namespace tinuvo {

Result<std::array<double, 2>> pointer_in_content(const PointerGeometry& g) {
  if (g.scale <= 0) return fail("invalid window scale factor");
  double x = g.pointer_x - g.content_x / g.scale;
  double y = g.pointer_y - g.content_y / g.scale;
  if (y < 0 || x < 0 || x > g.content_width / g.scale || y > g.content_height / g.scale)
    return fail(kMouseNotInWindow);
  return std::array<double, 2>{x, y};
}

}  // namespace tinuvo
