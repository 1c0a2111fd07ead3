#include "service_state.h"

#include <gio/gio.h>

#include <iostream>
#include <memory>

namespace tinuvo::gtk {

void ServiceState::grant_file(const std::string& path) {
  if (files.grant_file(path).ok()) save();
}

void ServiceState::grant_directory(const std::string& path) {
  if (files.grant_directory(path).ok()) save();
}

void ServiceState::save() {
  if (grants_file.empty()) return;
  auto saved = save_file_scope(files, grants_file);
  // Not fatal: the grant holds for this run; only the next start loses it.
  if (!saved) std::cerr << "tinuvo: cannot save the file-access grants: " << saved.error() << "\n";
}

namespace {

struct BackgroundJob {
  std::function<Result<Json>()> work;
  Reply reply;
  std::optional<Result<Json>> result;
};

}  // namespace

// The job is deleted in the completion callback, on the main thread: its
// reply holds WebKit objects, which must never be released on a worker thread
// (GTask may drop its last reference, and so its task data, on either).
void run_in_background(std::function<Result<Json>()> work, Reply reply) {
  auto* job = new BackgroundJob{std::move(work), std::move(reply), std::nullopt};
  GTask* task = g_task_new(nullptr, nullptr,
                           [](GObject*, GAsyncResult*, gpointer data) {
                             std::unique_ptr<BackgroundJob> job(static_cast<BackgroundJob*>(data));
                             job->reply(std::move(*job->result));
                           },
                           job);
  g_task_set_task_data(task, job, nullptr);
  g_task_run_in_thread(task, [](GTask* task, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<BackgroundJob*>(data);
    job->result = job->work();
    g_task_return_boolean(task, TRUE);
  });
  g_object_unref(task);
}

Result<std::string> string_arg(const Json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_string()) return fail(std::string("missing string argument `") + name + "`");
  return it->get<std::string>();
}

}  // namespace tinuvo::gtk
