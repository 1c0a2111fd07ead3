// What happens when the desktop opens a tinuvo:// URL.
#pragma once
#include <string>

#include "platform.h"

namespace tinuvo {

// Writes the diagnostic line, sends "scheme-request-received" with the URL to
// the page, and brings the window to the front.
void handle_deep_link(platform::AppHandle& app, const std::string& url);

// The set-up hook: starts listening for deep links once the app is ready.
void listen_for_deep_links(platform::AppHandle& app, platform::DeepLinks& links);

}  // namespace tinuvo
