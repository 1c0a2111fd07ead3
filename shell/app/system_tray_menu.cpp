#include "system_tray_menu.h"

#include "window_event.h"

namespace tinuvo {

platform::TrayDefinition create_tray() {
  platform::TrayDefinition tray;
  tray.menu.push_back({"quit", "退出", true});
  tray.menu_on_left_click = false;
  return tray;
}

void register_tray_event(platform::AppHandle& app, const platform::TrayEvent& event) {
  switch (event.kind) {
    case platform::TrayEvent::Kind::kLeftClick:
      show_window(app);
      break;
    case platform::TrayEvent::Kind::kMenuItemClick:
      // Nothing to save: the page writes its storage as it goes.
      if (event.menu_id == "quit") app.exit(0);
      break;
    default:
      break;
  }
}

}  // namespace tinuvo
