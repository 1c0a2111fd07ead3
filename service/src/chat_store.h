#pragma once
// Server sessions and their rounds (a question item and an answer item that
// share one gpt_id), always looked up together with their owner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db.h"
#include "responder.h"

namespace tinuvo {

struct ChatSession {
  std::int64_t session_id = 0;
  std::int64_t uid = 0;
  std::string session_name;
  std::string system_prompt;
  std::int64_t model_id = 0;
};

struct NewSession {
  std::string session_name;
  std::string system_prompt;
  std::int64_t model_id = 0;
  std::optional<std::int64_t> preset_id;
};

// A session of uid that is not deleted; another user's session is "absent".
std::optional<ChatSession> find_session(Database &db, std::int64_t uid, std::int64_t session_id);
std::int64_t create_session(Database &db, std::int64_t uid, const NewSession &s, std::int64_t now);
void rename_session(Database &db, std::int64_t session_id, const std::string &name, std::int64_t now);
void delete_session(Database &db, std::int64_t session_id, std::int64_t now);

// The conversation that ends with the answer parent_gpt_id, oldest round
// first, at most max_rounds rounds; deleted sides are left out.
std::vector<ChatTurn> thread_before(Database &db, std::int64_t session_id, const std::string &parent_gpt_id,
                                    std::size_t max_rounds);

struct NewRound {
  std::int64_t session_id = 0;
  std::string gpt_id;
  std::string parent_gpt_id;  // empty: the round starts a thread
  std::string question;
  std::vector<std::string> images;
};
// Stores the question. A round asked again on the same parent with the same
// question (regenerate) replaces the earlier one, which is marked deleted so
// other devices do not show it twice.
void begin_round(Database &db, const NewRound &round, std::int64_t now);
void store_answer(Database &db, std::int64_t session_id, const std::string &gpt_id, const std::string &answer,
                  std::int64_t now);

struct SideToDelete {
  std::string gpt_id;
  std::string role;  // "user" or "assistant"
};
void delete_sides(Database &db, std::int64_t session_id, const std::vector<SideToDelete> &sides, std::int64_t now);

}  // namespace tinuvo
