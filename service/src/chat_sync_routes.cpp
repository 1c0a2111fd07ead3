// Download side of synchronisation: what changed on the service since a
// device last looked, so another device (or a reinstall) catches up.
// Deletions are reported as items with is_delete, never left out.
#include <charconv>
#include <nlohmann/json.hpp>

#include "chat_store.h"
#include "routes.h"

namespace tinuvo {

namespace {

Result<json> sync_sessions(Call &call);
Result<json> sync_rounds(Call &call);

const Route kSyncRoutes[] = {
    {"GET", "/chat/sync", Auth::Required, sync_sessions},
    {"GET", "/chat/sync/data", Auth::Required, sync_rounds},
};

Result<std::int64_t> number_query(const httplib::Request &req, const char *name, bool required) {
  if (!req.has_param(name)) {
    if (required) return fail(code::kBadRequest, std::string("缺少参数 ") + name);
    return std::int64_t{0};
  }
  std::string text = req.get_param_value(name);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0)
    return fail(code::kBadRequest, std::string("参数 ") + name + " 无效");
  return value;
}

// ">=": a change made in the same second as the last sync is sent again
// rather than missed; the app merges repeats.
Result<json> sync_sessions(Call &call) {
  auto since = number_query(call.req, "update_time", false);
  if (!since) return since.error();
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    auto st = db.prepare(
        "SELECT session_id, session_name, model_id, system_prompt, prompt, add_time, update_time, is_delete "
        "FROM chat_sessions WHERE uid = ? AND update_time >= ? ORDER BY update_time, session_id");
    st.bind_all(call.uid, *since);
    json list = json::array();
    while (st.step())
      list.push_back({{"session_id", st.int64(0)},
                      {"session_name", st.text(1)},
                      {"model_id", st.int64(2)},
                      {"system_prompt", st.text(3)},
                      {"prompt", st.text(4)},
                      {"add_time", st.int64(5)},
                      {"update_time", st.int64(6)},
                      {"is_delete", st.int64(7) != 0}});
    return list;
  });
}

Result<json> sync_rounds(Call &call) {
  auto session_id = number_query(call.req, "session_id", true);
  if (!session_id) return session_id.error();
  auto since = number_query(call.req, "update_time", false);
  if (!since) return since.error();
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    // A deleted session still answers, so its deleted rounds can reach
    // other devices; another user's session never does.
    auto owner = db.prepare("SELECT 1 FROM chat_sessions WHERE session_id = ? AND uid = ?");
    owner.bind_all(*session_id, call.uid);
    if (!owner.step()) return fail(code::kNotFound, "会话不存在");
    auto st = db.prepare(
        "SELECT gpt_id, role, content, content_type, attachment_type, attachments, add_time, update_time, "
        "is_delete, is_collection FROM chat_items WHERE session_id = ? AND update_time >= ? ORDER BY id");
    st.bind_all(*session_id, *since);
    json list = json::array();
    while (st.step()) {
      json attachments = json::parse(st.text(5), nullptr, false);
      list.push_back({{"gpt_id", st.text(0)},
                      {"role", st.text(1)},
                      {"content", st.text(2)},
                      {"content_type", st.text(3)},
                      {"attachment_type", st.text(4)},
                      {"attachments", attachments.is_array() ? attachments : json::array()},
                      {"add_time", st.int64(6)},
                      {"update_time", st.int64(7)},
                      {"is_delete", st.int64(8) != 0},
                      {"is_collection", st.int64(9) != 0}});
    }
    return list;
  });
}

}  // namespace

void register_chat_sync_routes(Router &router) { router.add(kSyncRoutes, "/api"); }

}  // namespace tinuvo
