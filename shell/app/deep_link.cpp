/*
 * Passes each deep-link URL from the platform to the page as a scheme-request-received event, then
 * brings window main forward through show_window.
 */
#include "deep_link.h"

#include <iostream>

#include "window_event.h"

namespace tinuvo {

void handle_deep_link(platform::AppHandle& app, const std::string& url) {
  std::cerr << "tinuvo: deep link received: " << url << std::endl;
  app.emit("scheme-request-received", Json(url));
  show_window(app);
}

void listen_for_deep_links(platform::AppHandle& app, platform::DeepLinks& links) {
  links.listen([&app](const std::string& url) { handle_deep_link(app, url); });
}

}  // namespace tinuvo
