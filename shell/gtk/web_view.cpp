#include "web_view.h"

#include <cstring>
#include <memory>

#include "bridge_script.h"
#include "compat.h"

namespace tinuvo::gtk {
namespace {

std::string random_token() {
  guint8 bytes[24];
  for (auto& b : bytes) b = static_cast<guint8>(g_random_int_range(0, 256));
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, bytes, sizeof bytes);
  std::string token(hex);
  g_free(hex);
  return token;
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* assets = static_cast<const AssetTable*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!is_app_url(uri)) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "unknown host");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto served = assets->serve(webkit_uri_scheme_request_get_path(request));
  if (!served) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, served.error().c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* body = new std::vector<uint8_t>(std::move(served->body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::vector<uint8_t>*>(p); }, body);
  compat::finish_scheme_request(request, bytes, served->mime_type.c_str());
  g_bytes_unref(bytes);
}

std::string js_string_property(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string text;
  if (value && jsc_value_is_string(value)) {
    gchar* s = jsc_value_to_string(value);
    text = s;
    g_free(s);
  }
  if (value) g_object_unref(value);
  return text;
}

// Replies are plain strings, serialized by WebKit into the page; one context
// made once on the main thread builds them all (a JS context per reply would
// create and tear down a whole VM each time).
JSCContext* reply_context() {
  static JSCContext* context = jsc_context_new();
  return context;
}

}  // namespace

bool is_app_url(const char* uri) {
  if (!uri) return false;
  const std::string prefix = std::string(kAppOrigin) + "/";
  return std::strncmp(uri, prefix.c_str(), prefix.size()) == 0 || std::strcmp(uri, kAppOrigin) == 0;
}

void register_app_scheme(WebKitWebContext* context, const AssetTable& assets) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, on_scheme_request,
                                         const_cast<AssetTable*>(&assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

WebView::WebView(WebKitWebContext* context, const CommandRouter& router, bool automation,
                 FramePolicy may_frame)
    : router_(router), token_(random_token()), may_frame_(std::move(may_frame)) {
  content_ = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  const char* allow[] = {"tinuvo-app://localhost/*", nullptr};
  std::string script = bridge_script(token_);
  WebKitUserScript* user_script = webkit_user_script_new(
      script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      allow, nullptr);
  webkit_user_content_manager_add_script(content_.get(), user_script);
  webkit_user_script_unref(user_script);
  bridge_signal_ = SignalConnection(
      content_.get(), compat::register_bridge_handler(content_.get(), kBridgeHandlerName,
                                                      &WebView::on_bridge_message, this));

  GtkWidget* widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", content_.get(),
                                              "is-controlled-by-automation", automation, nullptr));
  view_ = GObjectPtr<WebKitWebView>::retain(WEBKIT_WEB_VIEW(widget));
  policy_signal_ = connect(widget, "decide-policy", &WebView::on_decide_policy, this);
  g_signal_connect(widget, "context-menu", G_CALLBACK(&WebView::on_context_menu), this);

  WebKitSettings* settings = webkit_web_view_get_settings(view_.get());
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
}

WebView::~WebView() {
  bridge_signal_.disconnect();
  policy_signal_.disconnect();
  webkit_user_content_manager_unregister_script_message_handler(content_.get(), kBridgeHandlerName);
}

void WebView::load(const std::string& entry_document) {
  webkit_web_view_load_uri(view_.get(), (std::string(kAppOrigin) + "/" + entry_document).c_str());
}

void WebView::emit(const std::string& event, const Json& payload) {
  compat::run_script(view_.get(), event_dispatch_script(Json(event).dump(), payload.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void WebView::run_editing_command(const char* command) {
  webkit_web_view_execute_editing_command(view_.get(), command);
}

gboolean WebView::on_bridge_message(WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<WebView*>(data);
  // Only the app's own page, in the frame the bridge was injected into, knows
  // the token; anything else is dropped without an answer.
  if (!jsc_value_is_object(message) || js_string_property(message, "token") != self->token_ ||
      !is_app_url(webkit_web_view_get_uri(self->view_.get())))
    return FALSE;
  std::string command = js_string_property(message, "cmd");
  Json args = Json::parse(js_string_property(message, "args"), nullptr, false);
  if (args.is_discarded()) args = Json::object();

  // The reply is held until the command answers (possibly after a dialog or
  // a download), and released with the last copy of the callback.
  std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply),
                                                 webkit_script_message_reply_unref);
  auto answer = [held](Result<Json> result) {
    if (!result.ok()) {
      webkit_script_message_reply_return_error_message(held.get(), result.error().c_str());
      return;
    }
    std::string json = result->dump(-1, ' ', false, Json::error_handler_t::replace);
    JSCValue* value = jsc_value_new_string(reply_context(), json.c_str());
    webkit_script_message_reply_return_value(held.get(), value);
    g_object_unref(value);
  };
  self->router_.dispatch(command, args, answer);
  return TRUE;
}

gboolean WebView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<WebView*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // The window itself shows only the app: a page the app may frame is
    // refused here when it would replace the app's own document.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response) || is_app_url(uri) ||
        (uri && g_str_has_prefix(uri, "about:")))
      return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // New windows are never opened: links meant for the browser go through
  // `shell.open`. about:blank stays allowed for the helper frames some
  // libraries create. Pages the app embeds (the QR sign-in page) may load,
  // but only as frames: WebKit does not say here which frame navigates, so
  // the response decision above stops the window itself from following them.
  bool allowed = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                 (is_app_url(uri) || g_str_has_prefix(uri, "about:") ||
                  (uri && self->may_frame_ && self->may_frame_(uri)));
  if (allowed) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean WebView::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult*, gpointer) {
  // Keep the editing items (cut, copy, paste...) and drop navigation ones
  // ("open link in new window", "reload", "back") that would leave the app.
  for (GList* item = webkit_context_menu_get_items(menu); item;) {
    GList* next = item->next;
    auto* menu_item = static_cast<WebKitContextMenuItem*>(item->data);
    switch (webkit_context_menu_item_get_stock_action(menu_item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
      case WEBKIT_CONTEXT_MENU_ACTION_STOP:
      case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
        webkit_context_menu_remove(menu, menu_item);
        break;
      default:
        break;
    }
    item = next;
  }
  return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace tinuvo::gtk
