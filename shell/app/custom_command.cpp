/*
 * Serves the page's mouse_pos command. The handler looks up window main, reads that window's
 * pointer geometry and converts it to content-relative coordinates. It replies with a two-number
 * array, or with the error text from whichever step failed.
 */
#include "custom_command.h"

namespace tinuvo {

Result<Json> mouse_pos(platform::Window& window) {
  auto geometry = window.pointer_geometry();
  if (!geometry) return Error{geometry.error()};
  auto position = pointer_in_content(*geometry);
  if (!position) return Error{position.error()};
  return Json::array({(*position)[0], (*position)[1]});
}

void register_custom_commands(platform::AppHandle& app, CommandRouter& router) {
  // The lambda captures app by reference, so the AppHandle must outlive the router and every
  // dispatch through it.
  router.add("mouse_pos", [&app](const Json&, Reply reply) {
    platform::Window* window = app.window("main");
    if (!window) return reply(fail("window main not found"));
    reply(mouse_pos(*window));
  });
}

}  // namespace tinuvo
