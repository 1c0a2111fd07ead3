// The updater: check the manifest, install a signed build, relaunch. The
// archive of this build's target is the new `tinuvo` executable; it must
// carry a minisign signature of the update key, and it replaces the running
// executable by an atomic rename (a bad signature leaves it untouched).
#include <fcntl.h>
#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "http_client.h"
#include "minisign.h"
#include "services.h"
#include "tinuvo_config.h"
#include "update_install.h"

namespace tinuvo::gtk {
namespace {

Json check_answer(const UpdateManifest& m, bool newer) {
  return Json{{"shouldUpdate", newer},
              {"manifest", {{"version", m.version}, {"date", m.pub_date}, {"body", m.notes}}}};
}

void fetch_manifest(std::function<void(Result<UpdateManifest>)> done) {
  HttpRequest request;
  request.url = config::kUpdateEndpoint;
  request.headers = Json{{"Accept", "application/json"}};
  http_request(std::move(request), nullptr, [done](Result<HttpResponse> r) {
    if (!r) return done(Error{r.error()});
    if (r->status < 200 || r->status >= 300)
      return done(fail("the update manifest could not be fetched: HTTP " + std::to_string(r->status)));
    done(parse_update_manifest(std::string(r->body.begin(), r->body.end()), config::kUpdateTarget));
  });
}

void install(const UpdateManifest& manifest, Reply reply) {
  HttpRequest request;
  request.url = manifest.url;
  http_request(std::move(request), nullptr, [manifest, reply](Result<HttpResponse> r) {
    if (!r) return reply(Error{r.error()});
    if (r->status < 200 || r->status >= 300)
      return reply(fail("the update could not be downloaded: HTTP " + std::to_string(r->status)));
    auto archive = std::make_shared<std::vector<uint8_t>>(std::move(r->body));
    run_in_background(
        [archive, signature = manifest.signature]() -> Result<Json> {
          auto target = running_executable();
          if (!target) return Error{target.error()};
          auto installed = install_update(*archive, signature, config::kUpdatePublicKey, *target);
          if (!installed) return Error{installed.error()};
          return Json(nullptr);
        },
        reply);
  });
}

}  // namespace

void register_updater(platform::AppHandle&, CommandRouter& router, ServiceState& state) {
  router.add("updater.check", [&state](const Json&, Reply reply) {
    fetch_manifest([&state, reply](Result<UpdateManifest> m) {
      if (!m) return reply(Error{m.error()});
      auto newer = update_is_newer(*m, config::kVersion);
      if (!newer) return reply(Error{newer.error()});
      state.last_update = *m;
      reply(check_answer(*m, *newer));
    });
  });
  router.add("updater.install", [&state](const Json&, Reply reply) {
    if (state.last_update) return install(*state.last_update, std::move(reply));
    fetch_manifest([&state, reply](Result<UpdateManifest> m) {
      if (!m) return reply(Error{m.error()});
      state.last_update = *m;
      install(*m, reply);
    });
  });
  router.add("updater.relaunch", [](const Json&, Reply reply) {
    auto target = running_executable();
    if (!target) return reply(Error{target.error()});
    // Let go of the single-instance name first, so the new process becomes
    // the primary instance instead of handing over to this one. (Closing the
    // whole bus connection would pull it from under WebKit's own users.)
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus) {
      GVariant* released = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
          g_variant_new("(s)", config::kBundleId), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
      if (released) g_variant_unref(released);
      g_object_unref(bus);
    }
    // A fresh process rather than exec() over this one: WebKit's threads and
    // allocator state must not be carried into the new build.
    std::string path = target->string();
    char* argv[] = {path.data(), nullptr};
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error)) {
      std::string text = error ? error->message : "cannot start the new build";
      if (error) g_error_free(error);
      return reply(fail("cannot relaunch: " + text));
    }
    std::fflush(nullptr);
    _exit(0);
  });
}

}  // namespace tinuvo::gtk
