// The chat service (under /api): model catalogue, server sessions, the
// streamed answer and deleting sides of rounds. Every session route works
// only on the caller's own sessions.
#include "chat_store.h"
#include "chat_stream.h"
#include "crypto.h"
#include "models.h"
#include "routes.h"
#include "validate.h"

namespace tinuvo {

namespace {

Result<json> models(Call &call);
Result<json> create(Call &call);
Result<json> rename(Call &call);
Result<json> remove(Call &call);
Result<json> delete_data(Call &call);

// Each numeric capture is at most 18 digits, so the `std::stoll` calls cannot overflow. The model
// catalogue uses `Auth::Optional`, so it also answers callers who are not signed in.
const Route kChatRoutes[] = {
    {"GET", "/chat/models", Auth::Optional, models},
    {"POST", "/chat/", Auth::Required, create},
    {"PUT", R"(/chat/(\d{1,18}))", Auth::Required, rename},
    {"DELETE", R"(/chat/(\d{1,18}))", Auth::Required, remove},
    {"DELETE", R"(/chat/data/(\d{1,18}))", Auth::Required, delete_data},
    // Checks the sign-in itself: refusals must reach the app as a frame.
    {"POST", "/chat/post", Auth::None, nullptr, stream_answer},
};

// The title limit is counted in UTF-16 units by `truncate_utf16`. The prompt limit is counted in
// code points.
constexpr std::size_t kMaxTitleUnits = 255;
constexpr std::size_t kMaxPromptChars = 20000;
constexpr std::size_t kMaxSidesPerDelete = 1000;
const char *kNoSession = "会话不存在";

Result<json> models(Call &call) {
  return call.ctx.db.with([](Database &db) -> Result<json> { return model_list(db); });
}

// Titles are cut to what the service keeps rather than refused: the app
// sends rename requests without looking at the answer.
Result<std::string> title_field(const json &body) {
  auto name = string_field(body, "session_name");
  if (!name) return name.error();
  // Invalid UTF-8 is refused outright. Only valid text is cut to length.
  if (!is_utf8(*name)) return fail(code::kBadRequest, "会话标题含有无效字符");
  return truncate_utf16(*name, kMaxTitleUnits);
}

// Returns the id only for a live session of the caller. Another user's session and a deleted one
// give the same not-found answer. The check runs in its own `db.with`, apart from the caller's
// later write.
Result<std::int64_t> session_in_path(Call &call) {
  std::int64_t id = std::stoll(call.req.matches[1].str());
  bool owned = call.ctx.db.with([&](Database &db) { return find_session(db, call.uid, id).has_value(); });
  if (!owned) return fail(code::kNotFound, kNoSession);
  return id;
}

Result<json> create(Call &call) {
  auto body = json_object_body(call.req, call.ctx.config.max_json_bytes);
  if (!body) return body.error();
  auto name = title_field(*body);
  if (!name) return name.error();
  auto prompt = optional_string_field(*body, "system_prompt");
  if (!prompt) return prompt.error();
  // A missing or null `system_prompt` is stored as an empty string.
  std::string system_prompt = prompt->value_or("");
  if (!is_utf8(system_prompt)) return fail(code::kBadRequest, "系统提示含有无效字符");
  // For example, a prompt of 20001 code points is refused, while 20000 passes.
  if (code_points(system_prompt) > kMaxPromptChars) return fail(code::kBadRequest, "系统提示不能超过 20000 个字符");
  auto model_id = int_field(*body, "model");
  if (!model_id) return model_id.error();
  std::optional<std::int64_t> preset_id;
  // An explicit null `preset_id` counts as absent. Any other value must pass `int_field`.
  if (body->contains("preset_id") && !(*body)["preset_id"].is_null()) {
    auto p = int_field(*body, "preset_id");
    if (!p) return p.error();
    preset_id = *p;
  }
  // The model is checked in the same transaction as the insert, so a model is never disabled
  // between the check and the new session.
  return call.ctx.db.transaction([&](Database &db) -> Result<json> {
    auto model = find_model(db, *model_id);
    if (!model) return fail(code::kBadRequest, "未知的模型");
    if (model->disabled) return fail(code::kBadRequest, "当前模型已不可用");
    auto id = create_session(db, call.uid, {*name, system_prompt, *model_id, preset_id}, call.ctx.now());
    return json{{"session_id", id}};
  });
}

Result<json> rename(Call &call) {
  // Ownership is checked before the body is read, so a session that is not the caller's answers
  // not-found even for a bad body.
  auto id = session_in_path(call);
  if (!id) return id.error();
  auto body = json_object_body(call.req, call.ctx.config.max_json_bytes);
  if (!body) return body.error();
  auto name = title_field(*body);
  if (!name) return name.error();
  call.ctx.db.with([&](Database &db) { rename_session(db, *id, *name, call.ctx.now()); });
  return json::object();
}

Result<json> remove(Call &call) {
  auto id = session_in_path(call);
  if (!id) return id.error();
  call.ctx.db.with([&](Database &db) { delete_session(db, *id, call.ctx.now()); });
  return json::object();
}

Result<std::vector<SideToDelete>> sides_body(const httplib::Request &req, std::size_t limit) {
  // The size check comes first, so an oversized body is refused before any parsing.
  if (req.body.size() > limit) return fail(code::kTooLarge, "请求内容过大");
  // Parsing does not throw. A parse failure shows up as a discarded value.
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded()) return fail(code::kBadRequest, "请求内容不是有效的 JSON");
  if (!body.is_array()) return fail(code::kBadRequest, "请求内容必须是列表");
  // At most 1000 sides per request. Duplicate entries are accepted and simply mark the same rows
  // again.
  if (body.size() > kMaxSidesPerDelete) return fail(code::kBadRequest, "一次删除的消息过多");
  std::vector<SideToDelete> sides;
  for (const auto &item : body) {
    if (!item.is_object()) return fail(code::kBadRequest, "列表项必须是对象");
    auto gpt_id = string_field(item, "gpt_id");
    if (!gpt_id) return gpt_id.error();
    auto role = string_field(item, "role");
    if (!role) return role.error();
    if (*role != "user" && *role != "assistant") return fail(code::kBadRequest, "参数 role 只能是 user 或 assistant");
    sides.push_back({*gpt_id, *role});
  }
  return sides;
}

Result<json> delete_data(Call &call) {
  auto id = session_in_path(call);
  if (!id) return id.error();
  auto sides = sides_body(call.req, call.ctx.config.max_json_bytes);
  if (!sides) return sides.error();
  // Runs every side's UPDATE in one transaction. The transaction's result is not passed on, and
  // the answer is an empty object.
  call.ctx.db.transaction([&](Database &db) -> Status {
    delete_sides(db, *id, *sides, call.ctx.now());
    return ok_status();
  });
  return json::object();
}

}  // namespace

void register_chat_routes(Router &router) { router.add(kChatRoutes, "/api"); }

}  // namespace tinuvo
