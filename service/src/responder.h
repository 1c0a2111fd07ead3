#pragma once
// Where answers come from: an OpenAI-compatible upstream when one is
// configured, otherwise the built-in offline responder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "result.h"

namespace tinuvo {

struct ChatTurn {
  std::string role;  // "system", "user" or "assistant"
  std::string text;
  std::vector<std::string> images;  // picture URLs of a user turn
};

struct ChatAsk {
  std::int64_t model_id = 0;
  std::string model_name;      // display name, for the offline responder
  std::string upstream_model;  // title in our catalogue; the upstream map may rename it
  std::vector<ChatTurn> turns; // system prompt, history oldest first, the new question
  bool search = false;
};

// Receives the whole answer so far; false means the asker went away and the
// answer should stop (and with it any upstream request).
using AnswerSink = std::function<bool(const std::string &answer_so_far)>;

class Responder {
 public:
  virtual ~Responder() = default;
  // Ok when the answer completed or the asker left; a Failure carries the
  // Chinese message and code of the error frame.
  virtual Status answer(const ChatAsk &ask, const AnswerSink &sink) = 0;
};

}  // namespace tinuvo
