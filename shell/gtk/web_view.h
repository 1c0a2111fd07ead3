// The main window's web view: the app's own URL scheme served from the asset
// table, the page <-> shell bridge, and the navigation lock to that scheme.
#pragma once
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

#include "asset_table.h"
#include "command_router.h"
#include "gobject_ptr.h"

namespace tinuvo::gtk {

inline constexpr const char* kAppScheme = "tinuvo-app";
inline constexpr const char* kAppOrigin = "tinuvo-app://localhost";

// True for URLs of the app's own origin ("tinuvo-app://localhost/...").
bool is_app_url(const char* uri);

// Registers the scheme on the context: secure, CORS-enabled, answered from `assets`.
void register_app_scheme(WebKitWebContext* context, const AssetTable& assets);

class WebView {
 public:
  // Which outside pages the app's own page may show inside a frame (the QR
  // sign-in page); the window itself never leaves the app.
  using FramePolicy = std::function<bool(std::string_view uri)>;

  // `automation`: the view is driven by WebKitWebDriver (TINUVO_AUTOMATION=1).
  WebView(WebKitWebContext* context, const CommandRouter& router, bool automation,
          FramePolicy may_frame);
  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
  WebKitWebView* view() const { return view_.get(); }
  void load(const std::string& entry_document);
  void emit(const std::string& event, const Json& payload);
  void run_editing_command(const char* command);

 private:
  static gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self);

  const CommandRouter& router_;
  std::string token_;
  FramePolicy may_frame_;
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<WebKitWebView> view_;
  SignalConnection bridge_signal_;
  SignalConnection policy_signal_;
};

}  // namespace tinuvo::gtk
