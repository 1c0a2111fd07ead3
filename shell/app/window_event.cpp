/*
 * Handles window events and raising window main. A close request hides the application and refuses
 * the close. show_window shows, restores, focuses, then activates, and only logs when main is
 * missing.
 */
#include "window_event.h"

#include <iostream>

namespace tinuvo {

void register_window_event(platform::WindowEvent& event) {
  if (event.kind != platform::WindowEvent::Kind::kCloseRequested) return;
  event.app->hide_application();
  event.prevent_close = true;
}

void show_window(platform::AppHandle& app) {
  platform::Window* window = app.window("main");
  if (!window) {
    std::cerr << "tinuvo: show_window: the window main does not exist\n";
    return;
  }
  window->show();
  if (window->is_minimized()) window->unminimize();
  window->focus();
  app.activate_application();
}

}  // namespace tinuvo
