/*
 * Reads and writes server sessions and their items in two tables, `chat_sessions` and
 * `chat_items`, one SQL statement at a time on the caller's `Database`. A round is a question row
 * and an answer row sharing one gpt_id, and the question row's `parent_gpt_id` links it to the
 * round before it, which `thread_before` follows backwards. `begin_round` stores the question
 * before the answer is known and `store_answer` adds the answer row afterwards. Deletion only sets
 * `is_delete` and moves `update_time`, so the sync queries still see deleted rows.
 */
#include "chat_store.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace tinuvo {

// Filtering on uid and `is_delete` makes another user's session, or a deleted one, look absent.
std::optional<ChatSession> find_session(Database &db, std::int64_t uid, std::int64_t session_id) {
  auto st = db.prepare(
      "SELECT session_id, uid, session_name, system_prompt, model_id FROM chat_sessions "
      "WHERE session_id = ? AND uid = ? AND is_delete = 0");
  st.bind_all(session_id, uid);
  if (!st.step()) return std::nullopt;
  return ChatSession{st.int64(0), st.int64(1), st.text(2), st.text(3), st.int64(4)};
}

std::int64_t create_session(Database &db, std::int64_t uid, const NewSession &s, std::int64_t now) {
  // `add_time` and `update_time` both start at now. `preset_id` is bound as given, even when
  // empty.
  db.prepare("INSERT INTO chat_sessions(uid, session_name, system_prompt, model_id, preset_id, add_time, update_time) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind_all(uid, s.session_name, s.system_prompt, s.model_id, s.preset_id, now, now)
      .run();
  // The new row's rowid, which callers hand out as the session_id.
  return db.last_insert_rowid();
}

void rename_session(Database &db, std::int64_t session_id, const std::string &name, std::int64_t now) {
  db.prepare("UPDATE chat_sessions SET session_name = ?, update_time = ? WHERE session_id = ?")
      .bind_all(name, now, session_id)
      .run();
}

void delete_session(Database &db, std::int64_t session_id, std::int64_t now) {
  db.prepare("UPDATE chat_sessions SET is_delete = 1, update_time = ? WHERE session_id = ?").bind_all(now, session_id).run();
  // Only items still live get the new `update_time`. Items deleted earlier keep their own time.
  db.prepare("UPDATE chat_items SET is_delete = 1, update_time = ? WHERE session_id = ? AND is_delete = 0")
      .bind_all(now, session_id)
      .run();
}

std::vector<ChatTurn> thread_before(Database &db, std::int64_t session_id, const std::string &parent_gpt_id,
                                    std::size_t max_rounds) {
  std::vector<ChatTurn> reversed;
  std::set<std::string> seen;
  std::string gpt_id = parent_gpt_id;
  // Stops at an empty parent, at a gpt_id already visited (a cycle), or once more than
  // `max_rounds` ids are seen. With `max_rounds` = 50, the 51st insert makes the size 51 and ends
  // the walk, so at most 50 rounds are read.
  while (!gpt_id.empty() && seen.insert(gpt_id).second && seen.size() <= max_rounds) {
    auto st = db.prepare(
        "SELECT role, content, attachments, is_delete, COALESCE(parent_gpt_id, '') FROM chat_items "
        "WHERE session_id = ? AND gpt_id = ?");
    st.bind_all(session_id, gpt_id);
    std::optional<ChatTurn> question, answer;
    std::string parent;
    bool found = false;
    while (st.step()) {
      found = true;
      bool deleted = st.int64(3) != 0;
      if (st.text(0) == "user") {
        // The parent is taken before the deleted check, so the walk continues past a deleted
        // question to the rounds before it.
        parent = st.text(4);
        if (deleted) continue;
        ChatTurn turn{"user", st.text(1), {}};
        // Only attachment objects with a string `url` become images. A malformed value gives no
        // images.
        auto attachments = nlohmann::json::parse(st.text(2), nullptr, false);
        if (attachments.is_array())
          for (const auto &a : attachments)
            if (a.is_object() && a.contains("url") && a["url"].is_string()) turn.images.push_back(a["url"]);
        question = std::move(turn);
      } else if (!deleted) {
        answer = ChatTurn{"assistant", st.text(1), {}};
      }
    }
    // A gpt_id with no rows at all ends the walk, and the rounds gathered so far are kept.
    if (!found) break;
    // Newest first for now; reversed below.
    if (answer && !answer->text.empty()) reversed.push_back(*answer);
    if (question && (!question->text.empty() || !question->images.empty())) reversed.push_back(*question);
    gpt_id = parent;
  }
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

void begin_round(Database &db, const NewRound &round, std::int64_t now) {
  nlohmann::json attachments = nlohmann::json::array();
  for (const auto &url : round.images) attachments.push_back({{"url", url}});
  std::string attachment_type = round.images.empty() ? "" : "image";
  std::optional<std::string> parent;
  if (!round.parent_gpt_id.empty()) parent = round.parent_gpt_id;

  // Marks deleted every live item, both sides, of any earlier round with the same question,
  // attachment JSON and parent. `IS ?` makes a NULL parent match NULL, which `=` would not. The
  // same `dump()` is used here and for the insert, so images must match in the same order.
  db.prepare(
        "UPDATE chat_items SET is_delete = 1, update_time = ? WHERE session_id = ? AND is_delete = 0 AND gpt_id IN ("
        "SELECT gpt_id FROM chat_items WHERE session_id = ? AND role = 'user' AND content = ? AND attachments = ? "
        "AND parent_gpt_id IS ?)")
      .bind_all(now, round.session_id, round.session_id, round.question, attachments.dump(), parent)
      .run();
  db.prepare("INSERT INTO chat_items(session_id, gpt_id, role, content, attachment_type, attachments, parent_gpt_id, "
             "add_time, update_time) VALUES (?, ?, 'user', ?, ?, ?, ?, ?, ?)")
      .bind_all(round.session_id, round.gpt_id, round.question, attachment_type, attachments.dump(), parent, now, now)
      .run();
  // The session keeps its latest question as `prompt`, which sync reports.
  db.prepare("UPDATE chat_sessions SET prompt = ?, update_time = ? WHERE session_id = ?")
      .bind_all(round.question, now, round.session_id)
      .run();
}

void store_answer(Database &db, std::int64_t session_id, const std::string &gpt_id, const std::string &answer,
                  std::int64_t now) {
  // The answer row has no parent. The thread walk reads parents only from question rows.
  db.prepare("INSERT INTO chat_items(session_id, gpt_id, role, content, add_time, update_time) "
             "VALUES (?, ?, 'assistant', ?, ?, ?)")
      .bind_all(session_id, gpt_id, answer, now, now)
      .run();
  db.prepare("UPDATE chat_sessions SET update_time = ? WHERE session_id = ?").bind_all(now, session_id).run();
}

void delete_sides(Database &db, std::int64_t session_id, const std::vector<SideToDelete> &sides, std::int64_t now) {
  for (const auto &side : sides) {
    // Anything that is not the question is the answer side.
    std::string role_clause = side.role == "user" ? "role = 'user'" : "role <> 'user'";
    // There is no `is_delete` filter, so deleting an already deleted side sets its `update_time`
    // again.
    db.prepare("UPDATE chat_items SET is_delete = 1, update_time = ? WHERE session_id = ? AND gpt_id = ? AND " +
               role_clause)
        .bind_all(now, session_id, side.gpt_id)
        .run();
  }
}

}  // namespace tinuvo
