// Collections: rounds a user keeps, listed per session, with a share id for
// the public share page. A mark also moves the items' update time so other
// devices pick it up through sync.
#include <nlohmann/json.hpp>

#include "chat_store.h"
#include "crypto.h"
#include "routes.h"

namespace tinuvo {

namespace {

Result<json> collect(Call &call);
Result<json> uncollect(Call &call);
Result<json> entries(Call &call);
Result<json> entry(Call &call);

// The captured digits become `matches[1]`. At most 18 digits always fit in `std::int64_t`, so the
// `std::stoll` calls below cannot overflow. All paths get the "/api" prefix at registration.
const Route kCollectionRoutes[] = {
    {"POST", R"(/chat/session/collection/(\d{1,18})/add)", Auth::Required, collect},
    {"PUT", R"(/chat/session/collection/(\d{1,18})/cancel)", Auth::Required, uncollect},
    {"GET", "/chat/session/collection", Auth::Required, entries},
    {"GET", R"(/chat/session/collection/(\d{1,18})/data)", Auth::Required, entry},
};

// The number of newest collected rounds shown for each session in the list.
constexpr int kLastDataRounds = 2;

// `collect` and `uncollect` share this. The body is parsed before the transaction, and the
// ownership check runs inside it. One UPDATE marks every live item with that gpt_id, so both sides
// of a round change together. Unmarking sets `collect_time` to NULL, and either way `update_time`
// becomes now so sync reports the change.
Result<json> mark(Call &call, bool collected) {
  std::int64_t session_id = std::stoll(call.req.matches[1].str());
  auto body = json_object_body(call.req, call.ctx.config.max_json_bytes);
  if (!body) return body.error();
  auto gpt_id = string_field(*body, "gpt_id");
  if (!gpt_id) return gpt_id.error();
  std::int64_t now = call.ctx.now();
  return call.ctx.db.transaction([&](Database &db) -> Result<json> {
    if (!find_session(db, call.uid, session_id)) return fail(code::kNotFound, "会话不存在");
    db.prepare("UPDATE chat_items SET is_collection = ?, collect_time = ?, update_time = ? "
               "WHERE session_id = ? AND gpt_id = ? AND is_delete = 0")
        .bind_all(collected ? 1 : 0, collected ? std::optional<std::int64_t>(now) : std::nullopt, now, session_id,
                  *gpt_id)
        .run();
    // Zero changed rows means this session has no live item with that gpt_id, for example when
    // both sides were deleted or the id belongs to another session.
    if (db.changes() == 0) return fail(code::kNotFound, "消息不存在");
    // This also runs on uncollect. It sets the time that orders sessions in `entries`.
    db.prepare("UPDATE chat_sessions SET collection_update_time = ? WHERE session_id = ?").bind_all(now, session_id).run();
    return json::object();
  });
}

Result<json> collect(Call &call) { return mark(call, true); }
Result<json> uncollect(Call &call) { return mark(call, false); }

// Collected items of a session, newest round first; rounds <= 0 means all.
json collected_items(Database &db, std::int64_t session_id, int rounds) {
  // The inner query picks the `rounds` gpt_ids whose newest collected item has the highest id. The
  // outer query returns every collected item of those rounds, newest id first. For example, with
  // rounds A (ids 3, 4), B (7, 8) and C (10, 11) and rounds = 2, it yields 11, 10, 8, 7.
  auto st = db.prepare(
      "SELECT gpt_id, role, content, content_type, attachment_type, attachments, add_time, COALESCE(collect_time, 0) "
      "FROM chat_items WHERE session_id = ? AND is_collection = 1 AND is_delete = 0 "
      "AND gpt_id IN (SELECT gpt_id FROM chat_items WHERE session_id = ? AND is_collection = 1 AND is_delete = 0 "
      "GROUP BY gpt_id ORDER BY MAX(id) DESC LIMIT ?) ORDER BY id DESC");
  // SQLite treats `LIMIT -1` as no limit, so rounds <= 0 returns every collected round.
  st.bind_all(session_id, session_id, rounds > 0 ? rounds : -1);
  json items = json::array();
  while (st.step()) {
    // Parsing does not throw. A malformed or non-array value is sent as an empty array.
    json attachments = json::parse(st.text(5), nullptr, false);
    items.push_back({{"gpt_id", st.text(0)},
                     {"role", st.text(1)},
                     {"content", st.text(2)},
                     {"content_type", st.text(3)},
                     {"attachment_type", st.text(4)},
                     {"attachments", attachments.is_array() ? attachments : json::array()},
                     {"content_add_time", st.int64(6)},
                     {"collect_time", st.int64(7)},
                     {"is_collection", true}});
  }
  return items;
}

// Counts rounds, not items: a round with both sides collected counts once.
std::int64_t collected_rounds(Database &db, std::int64_t session_id) {
  auto st = db.prepare(
      "SELECT COUNT(DISTINCT gpt_id) FROM chat_items WHERE session_id = ? AND is_collection = 1 AND is_delete = 0");
  st.bind_all(session_id);
  st.step();
  return st.int64(0);
}

// `updated` comes from the caller's own read of the session row.
json entry_head(Database &db, std::int64_t session_id, std::int64_t updated) {
  return {{"session_id", session_id},
          {"model_logo", ""},
          {"mobile_logo", ""},
          {"collection_update_time", updated},
          {"collection_num", collected_rounds(db, session_id)}};
}

Result<json> entries(Call &call) {
  auto p = page_query(call.req, "p", 1, 1'000'000);
  if (!p) return p.error();
  auto ps = page_query(call.req, "ps", 20, 100);
  if (!ps) return ps.error();
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    // Lists the caller's live sessions that hold at least one live collected item, most recently
    // marked first. Ties are broken by session_id so the pages keep a fixed order.
    auto st = db.prepare(
        "SELECT s.session_id, COALESCE(s.collection_update_time, 0) FROM chat_sessions s WHERE s.uid = ? "
        "AND s.is_delete = 0 AND EXISTS (SELECT 1 FROM chat_items i WHERE i.session_id = s.session_id "
        "AND i.is_collection = 1 AND i.is_delete = 0) "
        "ORDER BY s.collection_update_time DESC, s.session_id DESC LIMIT ? OFFSET ?");
    // The offset skips the earlier pages. For example, p = 3 and ps = 20 skip 40 sessions.
    st.bind_all(call.uid, *ps, (*p - 1) * *ps);
    json list = json::array();
    while (st.step()) {
      // Each listed session costs two more queries: the count and its newest items.
      json e = entry_head(db, st.int64(0), st.int64(1));
      e["collection_last_data"] = collected_items(db, st.int64(0), kLastDataRounds);
      list.push_back(std::move(e));
    }
    return list;
  });
}

Result<json> entry(Call &call) {
  std::int64_t session_id = std::stoll(call.req.matches[1].str());
  // A transaction, because it may write a share id. The ownership check first ensures the row read
  // next exists, so the unchecked `step` has a row.
  return call.ctx.db.transaction([&](Database &db) -> Result<json> {
    if (!find_session(db, call.uid, session_id)) return fail(code::kNotFound, "会话不存在");
    auto st = db.prepare("SELECT COALESCE(collection_update_time, 0), COALESCE(share_id, '') FROM chat_sessions "
                         "WHERE session_id = ?");
    st.bind_all(session_id);
    st.step();
    std::int64_t updated = st.int64(0);
    std::string share_id = st.text(1);
    // The share id is random so a share link cannot be guessed from another.
    if (share_id.empty()) {
      // Created on the first open only and stored, so every later open returns the same share id.
      share_id = random_hex(12);
      db.prepare("UPDATE chat_sessions SET share_id = ? WHERE session_id = ?").bind_all(share_id, session_id).run();
    }
    json e = entry_head(db, session_id, updated);
    // Rounds 0 means all collected items of the session.
    e["collection_data_list"] = collected_items(db, session_id, 0);
    e["share_id"] = share_id;
    return e;
  });
}

}  // namespace

void register_chat_collection_routes(Router &router) { router.add(kCollectionRoutes, "/api"); }

}  // namespace tinuvo
