#pragma once
#include <chrono>

#include "responder.h"

namespace tinuvo {

// Answers without any model: says plainly that it is offline and streams a
// Markdown reply about the question in several frames, so the whole chat
// path can be used and measured on one machine. Two question directives
// help tests and benchmarks: "/long N" asks for about N characters, and
// "/wait MS question" holds the first frame back for MS milliseconds.
class OfflineResponder : public Responder {
 public:
  explicit OfflineResponder(std::chrono::milliseconds frame_gap) : frame_gap_(frame_gap) {}
  Status answer(const ChatAsk &ask, const AnswerSink &sink) override;

  // The full reply text, before it is cut into frames.
  static std::string reply_for(const ChatAsk &ask);
  // How long the first frame is held back ("/wait MS" before the question).
  static std::chrono::milliseconds first_frame_wait(const ChatAsk &ask);

 private:
  std::chrono::milliseconds frame_gap_;
};

// Splits text into pieces of about `size` characters without cutting a
// UTF-8 sequence.
std::vector<std::string> utf8_pieces(const std::string &text, std::size_t size);

}  // namespace tinuvo
