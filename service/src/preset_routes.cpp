// Presets the chat pages need before the community exists: the new-user
// examples and the recommended roles.
#include <nlohmann/json.hpp>

#include "routes.h"

namespace tinuvo {

namespace {

// Declared ahead of their definitions so the route table below can name them.
Result<json> new_user_presets(Call &call);
Result<json> roles(Call &call);

const Route kPresetRoutes[] = {
    {"GET", "/tinuvo/preset/recommends/newuser", Auth::Optional, new_user_presets},
    {"GET", "/tinuvo/preset/role/", Auth::Optional, roles},
};

// `where` is one of the fixed conditions below, never outside text.
json preset_list(Database &db, const char *where, std::int64_t limit, std::int64_t offset) {
  // The LEFT JOIN keeps presets whose uid is NULL; such presets report uid 0, nickname 'Tinuvo'
  // and an empty avatar.
  auto st = db.prepare(std::string("SELECT p.preset_id, p.title, p.prompt, p.tags, p.model_id, p.cover, p.view_count, "
                                   "COALESCE(p.uid, 0), COALESCE(u.nickname, 'Tinuvo'), COALESCE(u.avatar, ''), p.examples "
                                   "FROM presets p LEFT JOIN users u ON u.uid = p.uid WHERE ") +
                       where + " ORDER BY p.preset_id LIMIT ? OFFSET ?");
  st.bind_all(limit, offset);
  json list = json::array();
  while (st.step()) {
    // Parsed without exceptions. Stored examples that are not valid JSON, or are not an array, are
    // sent as an empty array.
    json examples = json::parse(st.text(10), nullptr, false);
    list.push_back({{"preset_id", st.int64(0)},
                    {"title", st.text(1)},
                    {"prompt", st.text(2)},
                    {"tags", st.text(3)},
                    {"model_id", st.int64(4)},
                    {"cover", st.text(5)},
                    {"view_count", st.int64(6)},
                    {"uid", st.int64(7)},
                    {"nickname", st.text(8)},
                    {"avatar", st.text(9)},
                    {"examples", examples.is_array() ? examples : json::array()}});
  }
  return list;
}

Result<json> new_user_presets(Call &call) {
  auto p = page_query(call.req, "p", 1, 1'000'000);
  if (!p) return p.error();
  auto ps = page_query(call.req, "ps", 10, 100);
  if (!ps) return ps.error();
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    // Only rows with publish_status 2 that are flagged for new users. Example: page 3 with size 10
    // gives offset 20.
    return preset_list(db, "p.for_new_users = 1 AND p.publish_status = 2", *ps, (*p - 1) * *ps);
  });
}

Result<json> roles(Call &call) {
  return call.ctx.db.with([&](Database &db) -> Result<json> {
    // Roles are not paged: the first 100 matching role presets in id order.
    return preset_list(db, "p.is_role = 1 AND p.publish_status = 2", 100, 0);
  });
}

}  // namespace

// Adds both preset routes to the router.
void register_preset_routes(Router &router) { router.add(kPresetRoutes); }

}  // namespace tinuvo
