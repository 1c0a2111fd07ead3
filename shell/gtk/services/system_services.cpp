// Application and system information, user folders and path parts.
#include <glib.h>
#include <sys/utsname.h>

#include "os_info.h"
#include "path_parts.h"
#include "services.h"
#include "tinuvo_config.h"

namespace tinuvo::gtk {
namespace {

// Returns the XDG user folder, or home plus fallback_name when none is configured, always ending
// in one slash: /home/u/Pictures becomes /home/u/Pictures/.
std::string folder_with_separator(GUserDirectory which, const char* fallback_name) {
  const char* dir = g_get_user_special_dir(which);
  std::string path = dir ? dir : std::string(g_get_home_dir()) + "/" + fallback_name;
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Registers a command that reads the string argument path and replies with what part returns,
// passing its error through unchanged.
void add_path_part(CommandRouter& router, const char* name, Result<std::string> (*part)(std::string_view)) {
  router.add(name, [part](const Json& args, Reply reply) {
    auto path = string_arg(args, "path");
    if (!path) return reply(Error{path.error()});
    auto value = part(*path);
    if (!value) return reply(Error{value.error()});
    reply(Json(*value));
  });
}

}  // namespace

void register_system_services(CommandRouter& router) {
  router.add("app.version", [](const Json&, Reply reply) { reply(Json(config::kVersion)); });
  // os.type and os.platform differ only in capitalisation.
  router.add("os.type", [](const Json&, Reply reply) { reply(Json("Linux")); });
  router.add("os.platform", [](const Json&, Reply reply) { reply(Json("linux")); });
  router.add("os.version", [](const Json&, Reply reply) {
    // Only the release field of uname is used, shaped by os_version_from_release before it reaches
    // the page.
    struct utsname info {};
    if (uname(&info) != 0) return reply(fail("cannot read the kernel version"));
    reply(Json(os_version_from_release(info.release)));
  });
  router.add("path.pictureDir", [](const Json&, Reply reply) {
    reply(Json(folder_with_separator(G_USER_DIRECTORY_PICTURES, "Pictures")));
  });
  router.add("path.documentDir", [](const Json&, Reply reply) {
    reply(Json(folder_with_separator(G_USER_DIRECTORY_DOCUMENTS, "Documents")));
  });
  add_path_part(router, "path.basename", &path_basename);
  add_path_part(router, "path.extname", &path_extname);
  add_path_part(router, "path.dirname", &path_dirname);
}

}  // namespace tinuvo::gtk
