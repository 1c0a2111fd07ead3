// Every GTK / WebKitGTK version difference the shell cares about, in one
// place. The build targets WebKitGTK 4.1 >= 2.40 (Debian 12 ships 2.50).
#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace tinuvo::gtk::compat {

// Registers the bridge's message handler; the page's postMessage() then
// returns a promise settled by the reply (WebKitGTK >= 2.40).
using BridgeMessageHandler = gboolean (*)(WebKitUserContentManager*, JSCValue*,
                                          WebKitScriptMessageReply*, gpointer);
gulong register_bridge_handler(WebKitUserContentManager* manager, const char* name,
                               BridgeMessageHandler handler, gpointer data);

// Runs script in the main frame's page world, ignoring its result.
void run_script(WebKitWebView* view, const std::string& script);

// Answers a custom-scheme request with bytes and a Content-Type.
void finish_scheme_request(WebKitURISchemeRequest* request, GBytes* body, const char* mime_type);

// Follows the desktop's light/dark preference (the XDG settings portal's
// color-scheme when it runs, else the GTK theme name).
void follow_system_color_scheme();

}  // namespace tinuvo::gtk::compat
