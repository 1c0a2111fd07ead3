// The arithmetic of `mouse_pos`: the pointer in logical pixels relative to the
// top-left corner of the window's content area.
#pragma once
#include <array>

#include "result.h"

namespace tinuvo {

struct PointerGeometry {
  double pointer_x, pointer_y;        // screen points (logical)
  double scale;                       // window scale factor
  double content_x, content_y;        // content area origin, physical pixels
  double content_width, content_height;  // physical pixels
};

inline constexpr const char* kMouseNotInWindow = "Mouse not in window.";

// [x, y], or "Mouse not in window."; the right and bottom edges count as inside.
Result<std::array<double, 2>> pointer_in_content(const PointerGeometry& g);

}  // namespace tinuvo
