// Window events and bringing the window `main` back to the front.
#pragma once
#include "platform.h"

namespace tinuvo {

// A close request hides the whole application and is refused, so the window,
// its web view and the page's state survive. Other events are ignored here.
void register_window_event(platform::WindowEvent& event);

// Shows `main`, restores it if minimized, then focuses it and activates the
// application, in that order.
void show_window(platform::AppHandle& app);

}  // namespace tinuvo
