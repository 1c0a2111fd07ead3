#pragma once
#include <string>

namespace tinuvo::gtk {

// The page's side of the bridge, injected at document start into the main
// frame of the app's own pages only. `token` is a per-run secret: messages
// that do not carry it (from any other frame or injected script) are ignored.
std::string bridge_script(const std::string& token);

// Script that delivers a native event to the page's listeners.
std::string event_dispatch_script(const std::string& event_json, const std::string& payload_json);

inline constexpr const char* kBridgeHandlerName = "tinuvo";

}  // namespace tinuvo::gtk
