#include "compat.h"

#include <gio/gio.h>

#include <cstring>

namespace tinuvo::gtk::compat {

gulong register_bridge_handler(WebKitUserContentManager* manager, const char* name,
                               BridgeMessageHandler handler, gpointer data) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, name, nullptr);
  return g_signal_connect(manager, (std::string("script-message-with-reply-received::") + name).c_str(),
                          G_CALLBACK(handler), data);
}

void run_script(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void finish_scheme_request(WebKitURISchemeRequest* request, GBytes* body, const char* mime_type) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_content_type(response, mime_type);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  // Without explicit headers the page's fetch() sees no Content-Type at all.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", mime_type);
  soup_message_headers_replace(headers, "Content-Length", std::to_string(g_bytes_get_size(body)).c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

namespace {

// org.freedesktop.appearance color-scheme: 0 no preference, 1 dark, 2 light.
void apply_color_scheme(guint32 scheme) {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings) g_object_set(settings, "gtk-application-prefer-dark-theme", scheme == 1, nullptr);
}

guint32 unwrap_scheme(GVariant* value) {
  while (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(value);
    g_variant_unref(value);
    value = inner;
  }
  guint32 scheme = 0;
  if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) scheme = g_variant_get_uint32(value);
  if (value) g_variant_unref(value);
  return scheme;
}

void on_portal_setting_changed(GDBusProxy*, const char*, const char* signal, GVariant* params, gpointer) {
  if (std::strcmp(signal, "SettingChanged") != 0) return;
  const char *ns = nullptr, *key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(params, "(&s&sv)", &ns, &key, &value);
  if (std::strcmp(ns, "org.freedesktop.appearance") == 0 && std::strcmp(key, "color-scheme") == 0)
    apply_color_scheme(unwrap_scheme(value));
  else if (value)
    g_variant_unref(value);
}

}  // namespace

void follow_system_color_scheme() {
  // Without a portal, GTK already follows the theme the desktop configured
  // (gtk-theme-name, e.g. "Adwaita-dark"), so there is nothing to do.
  GDBusProxy* portal = g_dbus_proxy_new_for_bus_sync(
      G_BUS_TYPE_SESSION, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr,
      "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
      "org.freedesktop.portal.Settings", nullptr, nullptr);
  if (!portal) return;
  GVariant* reply = g_dbus_proxy_call_sync(portal, "Read",
                                           g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"),
                                           G_DBUS_CALL_FLAGS_NO_AUTO_START, 500, nullptr, nullptr);
  if (!reply) {
    g_object_unref(portal);
    return;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  g_variant_unref(reply);
  apply_color_scheme(unwrap_scheme(value));
  // The proxy lives as long as the process: it follows later changes.
  g_signal_connect(portal, "g-signal", G_CALLBACK(on_portal_setting_changed), nullptr);
}

}  // namespace tinuvo::gtk::compat
