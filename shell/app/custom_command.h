// The shell's own command for the page: `mouse_pos`.
#pragma once
#include "command_router.h"
#include "platform.h"

namespace tinuvo {

// The pointer relative to the calling window's content area, in logical
// pixels, or "Mouse not in window.".
Result<Json> mouse_pos(platform::Window& window);

void register_custom_commands(platform::AppHandle& app, CommandRouter& router);

}  // namespace tinuvo
