/*
 * Builds the offline answer and streams it in growing frames. reply_for takes its text from the
 * newest user turn. A leading "/wait MS" is stripped first; then "/long N" and "/sample" select
 * fixed content, and any other text gets a Markdown report of the request. answer cuts the reply
 * into code-point pieces with utf8_pieces. It sleeps for the requested wait before the first frame
 * and for frame_gap_ between later frames, and each time it hands the sink the whole text so far.
 */
#include "offline_responder.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <thread>

#include "validate.h"

namespace tinuvo {

namespace {

constexpr std::size_t kPieceChars = 12;
// Used instead of kPieceChars when the reply is over 20000 bytes, so long answers need fewer
// frames.
constexpr std::size_t kLongPieceChars = 400;
constexpr std::size_t kMaxLongAnswer = 200000;
constexpr std::chrono::milliseconds kMaxFirstFrameWait{30000};

// Gives the byte length of a UTF-8 sequence from its lead byte. Continuation bytes and invalid
// lead bytes count as 1, so malformed text still advances.
std::size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

// First characters of text (whole code points), with "…" when cut.
std::string preview(const std::string &text, std::size_t chars) {
  // A single piece means the text fits within chars, so no "…" is added; a text of exactly 200
  // code points comes back whole.
  auto pieces = utf8_pieces(text, chars);
  if (pieces.empty()) return "";
  return pieces.size() == 1 ? pieces[0] : pieces[0] + "…";
}

// Searches from the end, so it returns the newest user turn; it returns nullptr when there is
// none.
const ChatTurn *last_question(const ChatAsk &ask) {
  for (auto it = ask.turns.rbegin(); it != ask.turns.rend(); ++it)
    if (it->role == "user") return &*it;
  return nullptr;
}

// "/wait MS rest": the first frame comes MS milliseconds late (for seeing
// what the app does while no text has arrived yet); `rest` is answered as the
// question. Anything else is not a directive.
struct WaitRequest {
  std::chrono::milliseconds wait{0};
  std::string rest;
};

std::optional<WaitRequest> wait_request(const std::string &question) {
  if (question.rfind("/wait ", 0) != 0) return std::nullopt;
  long long ms = 0;
  const char *begin = question.data() + 6, *stop = question.data() + question.size();
  auto [end, ec] = std::from_chars(begin, stop, ms);
  // Example: "/wait 500 hi" parses 500 and end stops at the space, giving rest "hi", while "/wait
  // 500" gives an empty rest. "/wait 5x", "/wait -1" and "/wait " with no digits are not
  // directives.
  if (ec != std::errc() || ms < 0 || (end != stop && *end != ' ')) return std::nullopt;
  WaitRequest out;
  // Capped at kMaxFirstFrameWait, so "/wait 99999" waits 30 seconds.
  out.wait = std::min(std::chrono::milliseconds(ms), kMaxFirstFrameWait);
  out.rest = end == stop ? "" : std::string(end + 1, stop);
  return out;
}

// "/long N": a Markdown answer of about N characters, for measuring how the
// app copes with long streamed answers.
std::optional<std::size_t> long_answer_request(const std::string &question) {
  if (question.rfind("/long ", 0) != 0) return std::nullopt;
  std::size_t n = 0;
  auto text = question.substr(6);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // A zero count is not a directive, and larger counts are capped at kMaxLongAnswer.
  if (ec != std::errc() || n == 0) return std::nullopt;
  return std::min(n, kMaxLongAnswer);
}

// "/sample": a fixed answer with a code block and a web link, so that the
// app's code copying and link opening can be tried against known content.
const char *const kSampleAnswer =
    "### 示例回答\n\n"
    "下面是一段示例代码：\n\n"
    "```cpp\n"
    "#include <vector>\n"
    "\n"
    "// a < b && c > \"d\"\n"
    "int main() {\n"
    "  std::vector<int> v{1, 2, 3};\n"
    "  return v.size() > 2 ? 0 : 1;\n"
    "}\n"
    "```\n\n"
    "参考链接：[Tinuvo 帮助](https://example.com/help?from=answer&lang=zh)\n";

// Appends whole numbered sections until the code-point count reaches chars. The result is
// therefore at least chars long and overshoots by less than one section.
std::string long_answer(std::size_t chars) {
  static const std::string paragraph =
      "这是一段用于测试长回答的离线文本，包含**粗体**、`代码`和数学公式 $E=mc^2$。"
      "The quick brown fox jumps over the lazy dog. ";
  std::string out;
  std::size_t count = 0, section = 1;
  while (count < chars) {
    std::string part = "\n## 第 " + std::to_string(section++) + " 节\n\n" + paragraph + paragraph + "\n\n- 要点一\n- 要点二\n";
    out += part;
    count += code_points(part);
  }
  return out;
}

}  // namespace

// Counts code points and cuts after every size-th one; the remainder forms a last, shorter piece.
// Example: "abcde" with size 2 gives "ab", "cd" and "e". With size 0 the count never matches, so
// the whole text is one piece; empty text gives no pieces.
std::vector<std::string> utf8_pieces(const std::string &text, std::size_t size) {
  std::vector<std::string> pieces;
  std::size_t start = 0, i = 0, chars = 0;
  while (i < text.size()) {
    i += utf8_length(static_cast<unsigned char>(text[i]));
    if (++chars == size) {
      pieces.push_back(text.substr(start, i - start));
      start = i;
      chars = 0;
    }
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::chrono::milliseconds OfflineResponder::first_frame_wait(const ChatAsk &ask) {
  const ChatTurn *question = last_question(ask);
  auto wait = question ? wait_request(question->text) : std::nullopt;
  return wait ? wait->wait : std::chrono::milliseconds(0);
}

std::string OfflineResponder::reply_for(const ChatAsk &ask) {
  const ChatTurn *question = last_question(ask);
  std::string text = question ? question->text : "";
  // The wait prefix is stripped here, so its rest is tested for the other directives and echoed as
  // the question.
  if (auto wait = wait_request(text)) text = wait->rest;
  if (auto n = long_answer_request(text)) return long_answer(*n);
  if (text == "/sample") return kSampleAnswer;

  std::size_t earlier = 0;
  for (const auto &t : ask.turns) earlier += t.role == "user";
  // The user turns before the current question: three user turns give 2, and no user turns give 0
  // instead of wrapping around.
  earlier = earlier > 0 ? earlier - 1 : 0;

  std::string out = "> **离线模式**：tinuvo-service 没有配置上游模型服务，这是内置离线应答器的回答，不是 AI 生成的内容。\n\n";
  out += "### 收到的问题\n\n";
  out += text.empty() ? "（没有文字内容）\n\n" : "> " + preview(text, 200) + "\n\n";
  out += "### 本次请求\n\n";
  out += "| 项目 | 内容 |\n|---|---|\n";
  out += "| 模型 | " + (ask.model_name.empty() ? std::string("未知") : ask.model_name) + " |\n";
  out += "| 联网搜索 | " + std::string(ask.search ? "已开启（离线时不可用）" : "未开启") + " |\n";
  out += "| 此前的对话轮数 | " + std::to_string(earlier) + " |\n";
  if (question && !question->images.empty())
    out += "| 附带图片 | " + std::to_string(question->images.size()) + " 张 |\n";
  out += "\n### 如何获得真正的回答\n\n";
  out += "1. 设置环境变量 `TINUVO_UPSTREAM_BASE_URL`（例如 `https://api.openai.com/v1`）和 `TINUVO_UPSTREAM_API_KEY`；\n";
  out += "2. 或在数据目录中创建仅本人可读的 `upstream.json`；\n";
  out += "3. 重启 `tinuvo-service`。\n\n";
  out += "```text\n问题字数：" + std::to_string(code_points(text)) + "\n```\n";
  return out;
}

Status OfflineResponder::answer(const ChatAsk &ask, const AnswerSink &sink) {
  std::string reply = reply_for(ask);
  // The length is measured in bytes, not in code points.
  bool is_long = reply.size() > 20000;
  std::string so_far;
  bool first = true;
  // The directive delays only the first frame; frame_gap_ applies between later frames.
  if (auto wait = first_frame_wait(ask); wait.count() > 0) std::this_thread::sleep_for(wait);
  for (const auto &piece : utf8_pieces(reply, is_long ? kLongPieceChars : kPieceChars)) {
    if (!first && frame_gap_.count() > 0) std::this_thread::sleep_for(frame_gap_);
    first = false;
    so_far += piece;
    // The sink receives the accumulated text, not the single piece. A false return stops streaming
    // early, and the result is still success.
    if (!sink(so_far)) break;
  }
  return ok_status();
}

}  // namespace tinuvo
