/*
 * Turns a chat ask into a streaming POST to an OpenAI-style chat completions endpoint and passes
 * the growing answer to a sink. Settings come from an owner-only JSON file in the data folder, and
 * environment variables then override them; load_upstream_settings checks the base URL once, and
 * answer derives the endpoint from it again on each call. During a request, the response handler
 * records the status and content type before any body bytes arrive. The content receiver then uses
 * them either to feed event-stream bytes to a StreamReader or to collect the whole body.
 * Afterwards the reader's state and the transport result are checked in a fixed order to pick one
 * success or one 502 failure.
 */
#include "upstream.h"

#include <httplib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace tinuvo {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Unset and set-but-empty variables both read as absent, so an empty TINUVO_UPSTREAM_* value
// leaves the file's setting in place.
std::optional<std::string> process_env(const char *name) {
  const char *v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

namespace {

constexpr int kUpstreamFailure = 502;

Status read_settings_file(const fs::path &file, UpstreamSettings &out) {
  struct stat st {};
  // A missing file is not an error; environment variables alone can then configure the upstream.
  if (::stat(file.c_str(), &st) != 0) return ok_status();  // no file: nothing to read
  // Any group or other permission bit refuses the file: 0600 and 0400 pass, while 0640 and 0644
  // fail.
  if ((st.st_mode & 077) != 0)
    return fail(code::kInternal, file.string() + " 含有 API Key，只能由所有者读写（chmod 600）");
  std::ifstream in(file);
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail(code::kInternal, file.string() + " 不是有效的 JSON 对象");
  auto text = [&](const char *key, std::string &field) {
    if (j.contains(key) && j[key].is_string()) field = j[key];
  };
  text("base_url", out.base_url);
  text("api_key", out.api_key);
  text("default_model", out.default_model);
  if (j.contains("models") && j["models"].is_object())
    for (auto &[id, name] : j["models"].items())
      if (name.is_string()) out.models[std::atoll(id.c_str())] = name;
  return ok_status();
}

// "1=gpt-4o-mini,3=gpt-4o"
void read_model_map(const std::string &text, std::map<std::int64_t, std::string> &models) {
  std::stringstream in(text);
  std::string entry;
  // An entry without '=' is ignored and a repeated id keeps its last name; the map is added to,
  // not cleared, so these entries join the file's and replace only the ids they name.
  while (std::getline(in, entry, ',')) {
    auto eq = entry.find('=');
    if (eq != std::string::npos) models[std::atoll(entry.substr(0, eq).c_str())] = entry.substr(eq + 1);
  }
}

struct Endpoint {
  std::string origin;  // scheme://host[:port]
  std::string path;    // .../chat/completions
};

Result<Endpoint> completions_endpoint(const std::string &base_url) {
  static const std::regex pattern(R"(^(https?://[^/]+)(/.*)?$)");
  std::smatch m;
  if (!std::regex_match(base_url, m, pattern)) return fail(kUpstreamFailure, "上游模型服务地址无效");
  std::string path = m[2].str();
  while (!path.empty() && path.back() == '/') path.pop_back();
  return Endpoint{m[1].str(), path + "/chat/completions"};
}

json message_json(const ChatTurn &turn) {
  // A turn without images keeps plain string content; with images it becomes an array of parts,
  // with the text first when there is any, then one image_url part per image.
  if (turn.images.empty()) return {{"role", turn.role}, {"content", turn.text}};
  json parts = json::array();
  if (!turn.text.empty()) parts.push_back({{"type", "text"}, {"text", turn.text}});
  for (const auto &url : turn.images) parts.push_back({{"type", "image_url"}, {"image_url", {{"url", url}}}});
  return {{"role", turn.role}, {"content", parts}};
}

// 401 and 403 point at the API key, 429 asks for a later retry, and any other status is named in
// the message.
Failure status_failure(int status) {
  if (status == 401 || status == 403)
    return fail(kUpstreamFailure, "上游模型服务拒绝访问（HTTP " + std::to_string(status) + "），请检查 API Key");
  if (status == 429) return fail(kUpstreamFailure, "上游模型服务繁忙（HTTP 429），请稍后再试");
  return fail(kUpstreamFailure, "上游模型服务出错（HTTP " + std::to_string(status) + "）");
}

// Reads "data: {...}" lines of the event stream as they arrive and passes
// the growing answer on.
class StreamReader {
 public:
  // Only a reference to the sink is kept, so the reader must not outlive the sink given to answer.
  explicit StreamReader(const AnswerSink &sink) : sink_(sink) {}

  // False stops the upstream request.
  bool feed(const char *data, std::size_t n) {
    // Chunks can end mid-line, so bytes wait in buffer_ until their newline arrives.
    buffer_.append(data, n);
    std::size_t newline;
    while ((newline = buffer_.find('\n')) != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!handle_line(line)) return false;
    }
    return true;
  }

  const std::string &answer() const { return answer_; }
  bool asker_left() const { return asker_left_; }
  bool finished() const { return finished_; }
  const std::optional<std::string> &error() const { return error_; }

 private:
  bool handle_line(const std::string &line) {
    // Blank separators, event names and comment lines are passed over.
    if (line.rfind("data:", 0) != 0) return true;
    std::string payload = line.substr(5);
    if (!payload.empty() && payload[0] == ' ') payload.erase(0, 1);
    if (payload == "[DONE]") {
      finished_ = true;
      return true;
    }
    json event = json::parse(payload, nullptr, false);
    if (event.is_discarded()) return true;
    if (event.contains("error")) {
      const auto &e = event["error"];
      // Returning false aborts the request, and answer then reports this message.
      error_ = e.is_object() && e.contains("message") && e["message"].is_string() ? e["message"].get<std::string>()
                                                                                   : std::string("未知错误");
      return false;
    }
    if (!event.contains("choices") || !event["choices"].is_array() || event["choices"].empty()) return true;
    const auto &choice = event["choices"][0];
    if (choice.contains("delta") && choice["delta"].contains("content") && choice["delta"]["content"].is_string()) {
      std::string piece = choice["delta"]["content"];
      if (!piece.empty()) {
        answer_ += piece;
        // The sink always gets the whole answer so far: the pieces "你" and then "好" arrive as "你"
        // and then "你好". A false return means the asker is gone.
        if (!sink_(answer_)) {
          asker_left_ = true;
          return false;
        }
      }
    }
    // A string finish_reason counts like [DONE]; answer uses it to tell a cut-off answer from a
    // complete one.
    if (choice.contains("finish_reason") && choice["finish_reason"].is_string()) finished_ = true;
    return true;
  }

  const AnswerSink &sink_;
  std::string buffer_, answer_;
  bool asker_left_ = false, finished_ = false;
  std::optional<std::string> error_;
};

// Caps bodies that are not parsed as a stream (error pages, plain JSON answers); past it the
// content receiver returns false and the request stops.
constexpr std::size_t kMaxPlainAnswerBytes = 4 * 1024 * 1024;

// Some compatible services answer a streaming request with one complete JSON
// answer; it then becomes a single frame.
Status answer_from_plain_json(const std::string &body, const AnswerSink &sink) {
  json j = json::parse(body, nullptr, false);
  if (!j.is_discarded() && j.contains("choices") && j["choices"].is_array() && !j["choices"].empty()) {
    const auto &message = j["choices"][0].value("message", json::object());
    if (message.contains("content") && message["content"].is_string() && !message["content"].get<std::string>().empty()) {
      sink(message["content"].get<std::string>());
      return ok_status();
    }
  }
  return fail(kUpstreamFailure, "上游模型服务没有返回内容");
}

}  // namespace

Result<std::optional<UpstreamSettings>> load_upstream_settings(const fs::path &data_dir, const EnvLookup &env) {
  UpstreamSettings s;
  // The file comes first, so each environment variable that is set wins over the same field in
  // upstream.json.
  if (auto st = read_settings_file(data_dir / "upstream.json", s); !st) return st.error();
  if (auto v = env("TINUVO_UPSTREAM_BASE_URL")) s.base_url = *v;
  if (auto v = env("TINUVO_UPSTREAM_API_KEY")) s.api_key = *v;
  if (auto v = env("TINUVO_UPSTREAM_MODEL")) s.default_model = *v;
  if (auto v = env("TINUVO_UPSTREAM_MODELS")) read_model_map(*v, s.models);
  if (s.base_url.empty()) return std::optional<UpstreamSettings>();
  // Checking the URL here makes a bad setting fail at load, not on the first question.
  if (auto ep = completions_endpoint(s.base_url); !ep) return fail(code::kInternal, "TINUVO_UPSTREAM_BASE_URL 无效：" + s.base_url);
  return std::optional<UpstreamSettings>(std::move(s));
}

Status UpstreamResponder::answer(const ChatAsk &ask, const AnswerSink &sink) {
  auto endpoint = completions_endpoint(settings_.base_url);
  if (!endpoint) return endpoint.error();
  // Example: with models {1: "gpt-4o-mini"} and default "gpt-4o", id 1 sends "gpt-4o-mini" and id
  // 2 sends "gpt-4o"; without a default, id 2 sends ask.upstream_model.
  std::string model = settings_.models.count(ask.model_id) ? settings_.models.at(ask.model_id)
                      : !settings_.default_model.empty() ? settings_.default_model
                                                         : ask.upstream_model;
  json messages = json::array();
  for (const auto &turn : ask.turns) messages.push_back(message_json(turn));
  json body = {{"model", model}, {"messages", messages}, {"stream", true}};

  httplib::Client client(endpoint->origin);
  client.set_connection_timeout(10);
  client.set_read_timeout(settings_.read_timeout_seconds);
  httplib::Request req;
  req.method = "POST";
  req.path = endpoint->path;
  req.headers = {{"Accept", "text/event-stream"}};
  if (!settings_.api_key.empty()) req.headers.emplace("Authorization", "Bearer " + settings_.api_key);
  // With the replace handler, invalid UTF-8 in turn text becomes U+FFFD instead of making dump
  // throw.
  req.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
  req.set_header("Content-Type", "application/json");

  StreamReader reader(sink);
  int status = 0;
  bool event_stream = true;
  std::string whole_body;  // error bodies, and answers of services that ignore "stream"
  req.response_handler = [&](const httplib::Response &res) {
    status = res.status;
    event_stream = res.get_header_value("Content-Type").find("event-stream") != std::string::npos;
    return true;
  };
  req.content_receiver = [&](const char *data, std::size_t n, std::uint64_t, std::uint64_t) {
    // Only a 200 event stream is parsed as it arrives; everything else is gathered whole.
    if (status == 200 && event_stream) return reader.feed(data, n);
    if (whole_body.size() + n > kMaxPlainAnswerBytes) return false;
    whole_body.append(data, n);
    return true;
  };
  auto result = client.send(req);
  if (result && status == 200 && !event_stream) return answer_from_plain_json(whole_body, sink);
  // A sink that stopped listening also makes send fail, so this check must come before the
  // transport-error branch.
  if (reader.asker_left()) return ok_status();
  if (reader.error()) return fail(kUpstreamFailure, "上游模型服务出错：" + *reader.error());
  if (!result) {
    // A read failure after part of the answer arrived, but before [DONE] or a finish_reason, means
    // the answer was cut off.
    if (result.error() == httplib::Error::Read && !reader.answer().empty() && !reader.finished())
      return fail(kUpstreamFailure, "上游模型服务中断了回答");
    if (result.error() == httplib::Error::Read) return fail(kUpstreamFailure, "上游模型服务响应超时或中断，请稍后再试");
    return fail(kUpstreamFailure, "无法连接上游模型服务，请稍后再试");
  }
  if (status != 200) return status_failure(status);
  // A 200 stream that ended without any content still counts as a failure.
  if (reader.answer().empty()) return fail(kUpstreamFailure, "上游模型服务没有返回内容");
  return ok_status();
}

}  // namespace tinuvo
