// The tray: its one-item menu and what its clicks do.
#pragma once
#include "platform.h"

namespace tinuvo {

// The tray with the single menu item `quit` "退出"; the icon is the tray
// template compiled into the shell.
platform::TrayDefinition create_tray();

// Left click shows the window; "quit" ends the process at once with status 0;
// every other tray event is ignored.
void register_tray_event(platform::AppHandle& app, const platform::TrayEvent& event);

}  // namespace tinuvo
