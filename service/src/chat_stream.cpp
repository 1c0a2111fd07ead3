#include "chat_stream.h"

#include <iostream>
#include <memory>

#include "chat_store.h"
#include "crypto.h"
#include "models.h"
#include "validate.h"

namespace tinuvo {

namespace {

constexpr std::size_t kMaxThreadRounds = 50;
constexpr std::size_t kMaxImages = 10;
constexpr std::size_t kMaxImageUrlLength = 2048;
const char *kDefaultSystemPrompt = "你是大型语言模型，请使用markdown格式回答，并且尽可能简洁。";
// Not compressible for cpp-httplib, so every frame leaves as soon as it is
// written instead of waiting in a compressor.
const char *kStreamType = "application/x-ndjson; charset=utf-8";

// A refusal before any answer: one line that is both the answer envelope
// (ret, msg) and an error frame (status, message), so the app ends the
// question as failed with our text whichever way it reads the body.
void refuse(httplib::Response &res, const Failure &f) {
  json line = {{"ret", f.ret}, {"msg", f.msg}, {"status", f.ret}, {"message", f.msg}};
  res.status = 200;
  res.set_content(line.dump() + "\n", kStreamType);
}

struct Question {
  std::int64_t session_id = 0;
  std::string prompt;
  std::string parent;
  std::optional<std::string> system_message;
  std::int64_t model_id = 0;
  bool search = false;
  std::vector<std::string> images;
};

Result<std::vector<std::string>> image_urls(const json &body) {
  std::vector<std::string> urls;
  if (!body.contains("attachment_list") || body["attachment_list"].is_null()) return urls;
  const auto &list = body["attachment_list"];
  if (!list.is_array()) return fail(code::kBadRequest, "参数 attachment_list 类型错误");
  if (list.size() > kMaxImages) return fail(code::kBadRequest, "一次最多发送 10 张图片");
  for (const auto &url : list) {
    if (!url.is_string()) return fail(code::kBadRequest, "参数 attachment_list 类型错误");
    std::string text = url;
    bool web = text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
    if (!web || text.size() > kMaxImageUrlLength || !is_clean_utf8(text, nullptr))
      return fail(code::kBadRequest, "图片地址无效");
    urls.push_back(text);
  }
  return urls;
}

Result<Question> read_question(const httplib::Request &req, std::size_t limit) {
  auto body = json_object_body(req, limit);
  if (!body) return body.error();
  Question q;
  auto session_id = id_field(*body, "session_id");
  if (!session_id) return session_id.error();
  q.session_id = *session_id;
  auto prompt = optional_string_field(*body, "prompt");
  if (!prompt) return prompt.error();
  q.prompt = prompt->value_or("");
  // Absent model: the session's own (it never changes after creation).
  if (body->contains("model_id") && !(*body)["model_id"].is_null()) {
    auto model_id = int_field(*body, "model_id");
    if (!model_id) return model_id.error();
    q.model_id = *model_id;
  }
  auto system = optional_string_field(*body, "systemMessage");
  if (!system) return system.error();
  q.system_message = *system;
  if (body->contains("options") && !(*body)["options"].is_null()) {
    const auto &options = (*body)["options"];
    if (!options.is_object()) return fail(code::kBadRequest, "参数 options 类型错误");
    auto parent = optional_string_field(options, "parentMessageId");
    if (!parent) return parent.error();
    q.parent = parent->value_or("");
  }
  if (body->contains("search") && !(*body)["search"].is_null()) {
    if (!(*body)["search"].is_boolean()) return fail(code::kBadRequest, "参数 search 类型错误");
    q.search = (*body)["search"];
  }
  auto images = image_urls(*body);
  if (!images) return images.error();
  q.images = *images;
  if (!is_utf8(q.prompt) || (q.system_message && !is_utf8(*q.system_message)))
    return fail(code::kBadRequest, "问题含有无效字符");
  if (trim(q.prompt).empty() && q.images.empty()) return fail(code::kBadRequest, "未找到发送内容");
  return q;
}

struct Prepared {
  std::string gpt_id;
  ChatAsk ask;
};

// Checks the session and model, stores the question and gathers the thread.
Result<Prepared> prepare(Context &ctx, std::int64_t uid, const Question &q) {
  return ctx.db.transaction([&](Database &db) -> Result<Prepared> {
    auto session = find_session(db, uid, q.session_id);
    if (!session) return fail(code::kNotFound, "会话不存在");
    auto model = find_model(db, q.model_id ? q.model_id : session->model_id);
    if (!model) return fail(code::kBadRequest, "未知的模型");
    if (model->disabled) return fail(code::kBadRequest, "当前模型已不可用");

    Prepared p;
    p.gpt_id = random_hex(16);
    std::string system = q.system_message.value_or("");
    if (trim(system).empty()) system = session->system_prompt;
    if (trim(system).empty()) system = kDefaultSystemPrompt;
    p.ask.model_id = model->id;
    p.ask.model_name = model->name;
    p.ask.upstream_model = model->title;
    p.ask.search = q.search && model->search;
    p.ask.turns.push_back({"system", system, {}});
    for (auto &turn : thread_before(db, q.session_id, q.parent, kMaxThreadRounds)) p.ask.turns.push_back(std::move(turn));
    p.ask.turns.push_back({"user", q.prompt, q.images});
    begin_round(db, {q.session_id, p.gpt_id, q.parent, q.prompt, q.images}, ctx.now());
    return p;
  });
}

// Runs the responder inside cpp-httplib's chunked writer: each answer step is
// written as a frame at once; a failed write means the app went away, which
// stops the responder (and its upstream request).
void write_answer(Context &ctx, std::int64_t session_id, const Prepared &p, httplib::DataSink &sink) {
  std::string answer;
  bool asker_left = false;
  auto write_line = [&](const json &frame) {
    std::string line = frame.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    return sink.write(line.data(), line.size());
  };
  Status outcome = ok_status();
  try {
    outcome = ctx.responder.answer(p.ask, [&](const std::string &so_far) {
      answer = so_far;
      if (!write_line({{"id", p.gpt_id}, {"text", so_far}})) asker_left = true;
      return !asker_left;
    });
  } catch (const std::exception &e) {
    std::cerr << "answer failed: " << e.what() << std::endl;
    outcome = fail(code::kInternal, "生成回答时出错了，请稍后再试");
  }
  // What was answered is kept even when the app stopped reading: it keeps
  // the partial text as the answer too.
  if (!answer.empty())
    ctx.db.with([&](Database &db) { store_answer(db, session_id, p.gpt_id, answer, ctx.now()); });
  if (!outcome && !asker_left) write_line({{"status", outcome.error().ret}, {"message", outcome.error().msg}});
  sink.done();
}

}  // namespace

Status stream_answer(Call &call) {
  auto uid = call.ctx.tokens.check(call.req.get_header_value("Authorization"));
  if (!uid) {
    refuse(call.res, fail(code::kNotSignedIn, kNotSignedInMsg));
    return ok_status();
  }
  auto question = read_question(call.req, call.ctx.config.max_question_bytes);
  if (!question) {
    refuse(call.res, question.error());
    return ok_status();
  }
  auto prepared = prepare(call.ctx, *uid, *question);
  if (!prepared) {
    refuse(call.res, prepared.error());
    return ok_status();
  }
  auto shared = std::make_shared<Prepared>(std::move(prepared.value()));
  Context *ctx = &call.ctx;
  std::int64_t session_id = question->session_id;
  call.res.set_header("Cache-Control", "no-store");
  call.res.set_header("X-Content-Type-Options", "nosniff");
  call.res.set_chunked_content_provider(kStreamType, [ctx, session_id, shared](std::size_t, httplib::DataSink &sink) {
    write_answer(*ctx, session_id, *shared, sink);
    return true;
  });
  return ok_status();
}

}  // namespace tinuvo
