// `shell.open`: web and mail links go to the default browser or mail
// program; local files only when the user granted them.
#include <gio/gio.h>

#include "open_target.h"
#include "services.h"

namespace tinuvo::gtk {

void register_open_service(CommandRouter& router, ServiceState& state) {
  router.add("shell.open", [&state](const Json& args, Reply reply) {
    auto target = string_arg(args, "target");
    if (!target) return reply(Error{target.error()});
    auto checked = classify_open_target(*target, state.files);
    if (!checked) return reply(Error{checked.error()});
    std::string uri = checked->value;
    if (checked->kind == OpenTarget::Kind::kLocalFile) {
      gchar* file_uri = g_filename_to_uri(checked->value.c_str(), nullptr, nullptr);
      if (!file_uri) return reply(fail("invalid path: " + checked->value));
      uri = file_uri;
      g_free(file_uri);
    }
    // The reply moves to the heap so it can pass through the C callback's user data; the callback
    // takes it back into a unique_ptr and answers null on success or the GLib error text.
    auto* held = new Reply(std::move(reply));
    g_app_info_launch_default_for_uri_async(
        uri.c_str(), nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Reply> reply(static_cast<Reply*>(data));
          GError* error = nullptr;
          if (g_app_info_launch_default_for_uri_finish(result, &error)) return (*reply)(Json(nullptr));
          std::string text = error ? error->message : "cannot open the target";
          if (error) g_error_free(error);
          (*reply)(fail(text));
        },
        held);
  });
}

}  // namespace tinuvo::gtk
