// The streamed answer: frames as they arrive, threading by parentMessageId,
// upstream failures as error frames, a departed app stopping the upstream,
// and the offline responder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <optional>

#include "fake_upstream.h"
#include "offline_responder.h"
#include "test_support.h"
#include "validate.h"

namespace tinuvo::test {
namespace {

// Holds the frames parsed from one streamed answer, plus the response headers, so tests can check
// that no compression was applied.
struct Stream {
  std::vector<json> frames;
  std::string content_type, content_encoding;
};

// Posts a question and collects the frames; stop_after > 0 makes the client
// hang up after that many frames.
Stream ask(TestService &svc, const json &body, const std::string &token, std::size_t stop_after = 0,
           const httplib::Headers &extra = {}) {
  Stream out;
  // Buffers a partial line that is split across chunk boundaries until its newline arrives.
  std::string pending;
  httplib::Request req;
  req.method = "POST";
  req.path = "/api/chat/post";
  req.headers = extra;
  // An empty token sends no Authorization header at all, which is how the tests make a
  // not-signed-in request.
  if (!token.empty()) req.headers.emplace("Authorization", token);
  req.body = body.dump();
  req.set_header("Content-Type", "application/json");
  // Records the response headers before the body arrives. Returning true lets the body proceed.
  req.response_handler = [&](const httplib::Response &res) {
    out.content_type = res.get_header_value("Content-Type");
    out.content_encoding = res.get_header_value("Content-Encoding");
    return true;
  };
  // Each newline-terminated line is one JSON frame. Returning false aborts the transfer, which is
  // how a client hanging up is simulated. With stop_after 1, it stops after the first frame.
  req.content_receiver = [&](const char *data, std::size_t n, std::uint64_t, std::uint64_t) {
    pending.append(data, n);
    std::size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      out.frames.push_back(json::parse(pending.substr(0, nl)));
      pending.erase(0, nl + 1);
      if (stop_after && out.frames.size() >= stop_after) return false;
    }
    return true;
  };
  // The result is ignored because everything is gathered by the callbacks above.
  svc.client().send(req);
  return out;
}

json question(std::int64_t session, const std::string &text, const std::string &parent = "") {
  json body = {{"session_id", session}, {"prompt", text}, {"systemMessage", "你是测试助手"}, {"model_id", 1}};
  // The parentMessageId is added only when a parent is given. An empty parent leaves the question
  // unthreaded.
  if (!parent.empty()) body["options"] = {{"parentMessageId", parent}};
  return body;
}

std::int64_t new_session(TestService &svc, const std::string &token) {
  return post_json(svc, "/api/chat/", {{"session_name", "开始聊天吧！"}, {"system_prompt", ""}, {"model", 1}},
                   token)["session_id"];
}

std::string stored_answer(TestService &svc, const std::string &gpt_id) {
  return svc.ctx().db.with([&](Database &db) {
    auto st = db.prepare("SELECT content FROM chat_items WHERE gpt_id = ? AND role = 'assistant'");
    st.bind_all(gpt_id);
    return st.step() ? st.text(0) : std::string("<none>");
  });
}

TestService::ConfigEdit use_upstream(const FakeUpstream &up) {
  std::string url = up.base_url();
  // The url is captured by value because the edit runs later, while TestService builds its config.
  // Model 18 is mapped to the technical name "claude-3".
  return [url](Config &c) {
    UpstreamSettings s;
    s.base_url = url;
    s.api_key = "sk-test";
    s.models = {{18, "claude-3"}};
    c.upstream = s;
  };
}

class Offline : public ::testing::Test {
 protected:
  // A zero frame gap makes offline frames arrive without delay.
  TestService svc{[](Config &c) { c.offline_frame_gap_ms = 0; }};
  SignedIn user = sign_in(svc, "13800138000");
  std::int64_t session = new_session(svc, user.token);
};

TEST_F(Offline, AnswersInSeveralGrowingFramesThatSayItIsOffline) {
  // The Accept-Encoding header offers compression so the test can confirm the stream is still sent
  // uncompressed.
  auto stream = ask(svc, question(session, "黑洞是怎样形成的"), user.token, 0, {{"Accept-Encoding", "gzip, br"}});
  ASSERT_GT(stream.frames.size(), 3u);
  // Frames leave one by one, never held back by compression.
  EXPECT_EQ(stream.content_encoding, "");
  EXPECT_EQ(stream.content_type, "application/x-ndjson; charset=utf-8");
  std::string id = stream.frames[0]["id"];
  std::string previous;
  for (const auto &f : stream.frames) {
    EXPECT_EQ(f["id"], id);
    std::string text = f["text"];
    // rfind(previous, 0) == 0 is a prefix test. The first frame passes trivially because previous
    // starts empty.
    EXPECT_EQ(text.rfind(previous, 0), 0u) << "each frame holds the whole answer so far";
    EXPECT_GT(text.size(), previous.size());
    previous = text;
  }
  EXPECT_NE(previous.find("离线模式"), std::string::npos);
  EXPECT_NE(previous.find("黑洞是怎样形成的"), std::string::npos);
  // The stored answer must equal the last frame's text.
  EXPECT_EQ(stored_answer(svc, id), previous);
}

TEST_F(Offline, LongAnswerCommandProducesTheRequestedLength) {
  ChatAsk ask_long;
  ask_long.turns = {{"user", "/long 20000", {}}};
  // Length is measured in code points, so multi-byte characters count once each.
  std::size_t chars = code_points(OfflineResponder::reply_for(ask_long));
  EXPECT_GE(chars, 20000u);
  EXPECT_LT(chars, 21000u);
}

TEST(OfflineWait, OnlyALeadingWaitDirectiveHoldsTheFirstFrameBack) {
  struct Case {
    std::string question;
    long long wait_ms;
  };
  // A leading "/wait N" sets the delay. Large values are capped at 30000. A missing number, a
  // negative number, trailing letters, a longer word or a non-leading directive all give 0.
  const Case cases[] = {
      {"/wait 250 黑洞是怎样形成的", 250}, {"/wait 250", 250},  {"/wait 0 问题", 0},
      {"/wait 99999999 问题", 30000},       {"/wait", 0},        {"/wait -5 问题", 0},
      {"/wait 5x 问题", 0},                 {"/waiting 5 问题", 0}, {"问题 /wait 250", 0},
  };
  for (const auto &c : cases) {
    ChatAsk ask;
    ask.turns = {{"system", "s", {}}, {"user", c.question, {}}};
    EXPECT_EQ(OfflineResponder::first_frame_wait(ask).count(), c.wait_ms) << c.question;
  }
}

TEST(OfflineWait, TheFirstFrameComesLateAndAnswersTheRestOfTheQuestion) {
  // The responder gets a zero frame gap. The callback receives the answer so far each time, and
  // returning true keeps it going.
  OfflineResponder responder{std::chrono::milliseconds(0)};
  ChatAsk ask;
  ask.turns = {{"user", "/wait 200 黑洞是怎样形成的", {}}};
  auto start = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::duration> first;
  std::string answer;
  ASSERT_TRUE(responder.answer(ask, [&](const std::string &so_far) {
    // Only the first call records the elapsed time.
    if (!first) first = std::chrono::steady_clock::now() - start;
    answer = so_far;
    return true;
  }));
  ASSERT_TRUE(first);
  EXPECT_GE(*first, std::chrono::milliseconds(200));
  EXPECT_NE(answer.find("黑洞是怎样形成的"), std::string::npos);
  // The directive is stripped, so the answer quotes only the rest of the question.
  EXPECT_EQ(answer.find("/wait"), std::string::npos);

  // The rest may be a directive of its own.
  ask.turns = {{"user", "/wait 1 /long 3000", {}}};
  std::size_t chars = code_points(OfflineResponder::reply_for(ask));
  EXPECT_GE(chars, 3000u);
  EXPECT_LT(chars, 4000u);
}

TEST_F(Offline, SampleCommandGivesTheFixedCodeAndLinkAnswer) {
  ChatAsk sample;
  sample.turns = {{"user", "/sample", {}}};
  std::string text = OfflineResponder::reply_for(sample);
  EXPECT_NE(text.find("```cpp\n#include <vector>\n"), std::string::npos) << text;
  EXPECT_NE(text.find("](https://example.com/help?from=answer&lang=zh)"), std::string::npos) << text;
  // The sample answer carries none of the offline-mode wording that the quoted-back replies carry.
  EXPECT_EQ(text.find("离线模式"), std::string::npos) << "the sample stands alone";
  // Only the bare command asks for it; a question that mentions it is quoted back.
  sample.turns = {{"user", "/sample please", {}}};
  EXPECT_NE(OfflineResponder::reply_for(sample).find("离线模式"), std::string::npos);
}

// Each refusal is one line holding both ret/msg and status/message with equal values. It covers no
// token, another user's session, an unknown id, a blank prompt, disabled model 2, and a
// non-integer session_id.
TEST_F(Offline, RefusalsArriveAsOneLineThatIsBothEnvelopeAndErrorFrame) {
  struct Case {
    json body;
    std::string token;
    int status;
    std::string message;
  };
  auto other = sign_in(svc, "13900139000");
  json disabled = question(session, "hi");
  disabled["model_id"] = 2;
  const Case cases[] = {
      {question(session, "hi"), "", 101010, "用户未登录或者登录超时"},
      {question(session, "hi"), other.token, 404, "会话不存在"},
      {question(session + 100, "hi"), user.token, 404, "会话不存在"},
      {question(session, "   "), user.token, 400, "未找到发送内容"},
      {disabled, user.token, 400, "当前模型已不可用"},
      {{{"session_id", "1x"}, {"prompt", "hi"}, {"model_id", 1}}, user.token, 400, "参数 session_id 类型错误"},
      {{{"session_id", 1.5}, {"prompt", "hi"}, {"model_id", 1}}, user.token, 400, "参数 session_id 类型错误"},
  };
  for (const auto &c : cases) {
    auto stream = ask(svc, c.body, c.token);
    ASSERT_EQ(stream.frames.size(), 1u) << c.message;
    EXPECT_EQ(stream.frames[0],
              (json{{"ret", c.status}, {"msg", c.message}, {"status", c.status}, {"message", c.message}}));
  }
}

TEST_F(Offline, SessionIdAsTextAndAbsentModelUseTheSession) {
  // The session id arrives as a digit string and model_id is absent. The answer names the
  // session's model, GPT-4o mini.
  auto stream = ask(svc, {{"session_id", std::to_string(session)}, {"prompt", "你好"}, {"options", json::object()}},
                    user.token);
  ASSERT_GT(stream.frames.size(), 1u);
  EXPECT_NE(stream.frames.back()["text"].get<std::string>().find("GPT-4o mini"), std::string::npos);
}

TEST_F(Offline, ImageOnlyQuestionIsAccepted) {
  json body = question(session, "");
  body["attachment_list"] = {"http://127.0.0.1/objects/images/a.png"};
  auto stream = ask(svc, body, user.token);
  ASSERT_FALSE(stream.frames.empty());
  EXPECT_NE(stream.frames.back()["text"].get<std::string>().find("附带图片 | 1 张"), std::string::npos);
  // A file URL is refused even though an image-only question is otherwise accepted.
  body["attachment_list"] = {"file:///etc/passwd"};
  EXPECT_EQ(ask(svc, body, user.token).frames[0]["message"], "图片地址无效");
}

TEST(Upstream, ThreadIsRebuiltFromParentMessageIdAndSentWithTheSystemPrompt) {
  // The fake upstream streams three deltas, the last echoing the newest message. So every answer
  // is the fixed prefix followed by its question, and three frames arrive.
  FakeUpstream up([](const httplib::Request &req, httplib::Response &res) {
    auto body = json::parse(req.body);
    std::string last = body["messages"].back()["content"];
    res.set_content(FakeUpstream::event_stream({"答", "：", last}), "text/event-stream");
  });
  TestService svc(use_upstream(up));
  auto user = sign_in(svc, "13800138000");
  auto session = new_session(svc, user.token);

  auto first = ask(svc, question(session, "问题一"), user.token);
  ASSERT_EQ(first.frames.size(), 3u);
  EXPECT_EQ(first.frames.back()["text"], "答：问题一");
  std::string first_id = first.frames.back()["id"];
  // Each question names the previous answer's id as its parent, chaining three rounds.
  auto second = ask(svc, question(session, "问题二", first_id), user.token);
  std::string second_id = second.frames.back()["id"];
  ask(svc, question(session, "问题三", second_id), user.token);

  auto sent = up.requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]["model"], "gpt-4o-mini");  // the catalogue's technical name
  EXPECT_EQ(sent[0]["stream"], true);
  EXPECT_EQ(sent[0]["authorization"], "Bearer sk-test");
  // The third request carries the system prompt, both earlier rounds and the new question, oldest
  // first.
  EXPECT_EQ(sent[2]["messages"], json::parse(R"([
    {"role":"system","content":"你是测试助手"},
    {"role":"user","content":"问题一"},{"role":"assistant","content":"答：问题一"},
    {"role":"user","content":"问题二"},{"role":"assistant","content":"答：问题二"},
    {"role":"user","content":"问题三"}])"));

  // A deleted question side drops out of the thread; its answer stays.
  auto removed = svc.client().Delete("/api/chat/data/" + std::to_string(session), auth(user.token),
                                     json::array({{{"gpt_id", first_id}, {"role", "user"}}}).dump(), "application/json");
  EXPECT_EQ(body_of(removed)["ret"], 0);
  json mapped = question(session, "问题四", second_id);
  // Model 18 reaches the upstream as "claude-3" through use_upstream's mapping.
  mapped["model_id"] = 18;
  ask(svc, mapped, user.token);
  auto fourth = up.requests().back();
  EXPECT_EQ(fourth["model"], "claude-3");
  // The five messages are: the system prompt, answer one (question one is gone), question two,
  // answer two and question four.
  EXPECT_EQ(fourth["messages"].size(), 5u);
  EXPECT_EQ(fourth["messages"][1], (json{{"role", "assistant"}, {"content", "答：问题一"}}));
}

TEST(Upstream, AskingTheSameQuestionOnTheSameParentReplacesTheEarlierRound) {
  FakeUpstream up([](const httplib::Request &, httplib::Response &res) {
    res.set_content(FakeUpstream::event_stream({"好"}), "text/event-stream");
  });
  TestService svc(use_upstream(up));
  auto user = sign_in(svc, "13800138000");
  auto session = new_session(svc, user.token);
  std::string old_id = ask(svc, question(session, "再说一遍"), user.token).frames.back()["id"];
  std::string new_id = ask(svc, question(session, "再说一遍"), user.token).frames.back()["id"];
  EXPECT_NE(old_id, new_id);
  // Counts the rows of a round that are not marked deleted. A live round has two, its question and
  // its answer.
  auto live = [&](const std::string &id) {
    return svc.ctx().db.with([&](Database &db) {
      auto st = db.prepare("SELECT COUNT(*) FROM chat_items WHERE gpt_id = ? AND is_delete = 0");
      st.bind_all(id);
      st.step();
      return st.int64(0);
    });
  };
  // Repeating an unthreaded question marks the earlier round's rows deleted rather than keeping
  // both.
  EXPECT_EQ(live(old_id), 0);
  EXPECT_EQ(live(new_id), 2);
}

TEST(Upstream, CompleteJsonAnswerInsteadOfAStreamBecomesOneFrame) {
  FakeUpstream up([](const httplib::Request &, httplib::Response &res) {
    // A plain JSON completion instead of an event stream still yields a single frame with the full
    // text.
    res.set_content(R"({"choices":[{"index":0,"message":{"role":"assistant","content":"完整回答"}}]})",
                    "application/json");
  });
  TestService svc(use_upstream(up));
  auto user = sign_in(svc, "13800138000");
  auto stream = ask(svc, question(new_session(svc, user.token), "hi"), user.token);
  ASSERT_EQ(stream.frames.size(), 1u);
  EXPECT_EQ(stream.frames[0]["text"], "完整回答");
}

TEST(Upstream, FailuresBecomeErrorFramesWithAClearMessage) {
  struct Case {
    FakeUpstream::Behaviour behaviour;
    std::vector<std::string> texts;
    std::string message;
  };
  // The cases are HTTP 401, HTTP 429, an error event after one delta, and an empty stream. Each
  // must end in a 502 frame carrying only status and message.
  const Case cases[] = {
      {[](const httplib::Request &, httplib::Response &res) {
         res.status = 401;
         res.set_content(R"({"error":{"message":"bad key"}})", "application/json");
       },
       {}, "上游模型服务拒绝访问（HTTP 401），请检查 API Key"},
      {[](const httplib::Request &, httplib::Response &res) {
         res.status = 429;
         res.set_content("slow down", "text/plain");
       },
       {}, "上游模型服务繁忙（HTTP 429），请稍后再试"},
      {[](const httplib::Request &, httplib::Response &res) {
         res.set_content(FakeUpstream::delta_event("一半") + "data: {\"error\":{\"message\":\"overloaded\"}}\n\n",
                         "text/event-stream");
       },
       {"一半"}, "上游模型服务出错：overloaded"},
      {[](const httplib::Request &, httplib::Response &res) {
         res.set_content(FakeUpstream::event_stream({}), "text/event-stream");
       },
       {}, "上游模型服务没有返回内容"},
  };
  for (const auto &c : cases) {
    FakeUpstream up(c.behaviour);
    TestService svc(use_upstream(up));
    auto user = sign_in(svc, "13800138000");
    auto stream = ask(svc, question(new_session(svc, user.token), "hi"), user.token);
    // One frame is expected per delta sent before the failure, plus the error frame.
    ASSERT_EQ(stream.frames.size(), c.texts.size() + 1) << c.message;
    for (std::size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(stream.frames[i]["text"], c.texts[i]);
    EXPECT_EQ(stream.frames.back(), (json{{"status", 502}, {"message", c.message}}));
  }
}

TEST(Upstream, UnreachableUpstreamIsAnErrorFrame) {
  TestService svc([](Config &c) {
    UpstreamSettings s;
    s.base_url = "http://127.0.0.1:1/v1";  // nothing listens on port 1
    c.upstream = s;
  });
  auto user = sign_in(svc, "13800138000");
  auto stream = ask(svc, question(new_session(svc, user.token), "hi"), user.token);
  ASSERT_EQ(stream.frames.size(), 1u);
  EXPECT_EQ(stream.frames[0]["message"], "无法连接上游模型服务，请稍后再试");
}

TEST(Upstream, AppThatHangsUpStopsTheUpstreamRequestAndKeepsThePartialAnswer) {
  // Coordinates the hang-up. The upstream sends one event, then waits until the test confirms the
  // client stopped. A failed write afterwards proves the service cut the upstream connection.
  std::promise<void> hung_up;
  std::shared_future<void> hung_up_seen = hung_up.get_future().share();
  std::promise<bool> upstream_cut;
  auto cut_result = upstream_cut.get_future();
  // hung_up_seen is copied into both lambdas as a shared_future, so the provider can wait on it
  // from the server's thread.
  FakeUpstream up([&, hung_up_seen](const httplib::Request &, httplib::Response &res) {
    res.set_chunked_content_provider("text/event-stream", [&, hung_up_seen, sent = 0](std::size_t,
                                                                                       httplib::DataSink &sink) mutable {
      std::string event = FakeUpstream::delta_event("字");
      if (sent == 1) hung_up_seen.wait();  // let the app hang up after its first frame
      // The write fails once the service has closed the upstream connection, and that outcome is
      // reported as true.
      if (!sink.write(event.data(), event.size())) {
        upstream_cut.set_value(true);
        return false;
      }
      if (++sent == 3000) {  // never reached when the stop works
        upstream_cut.set_value(false);
        sink.done();
      }
      return true;
    });
  });
  TestService svc(use_upstream(up));
  auto user = sign_in(svc, "13800138000");
  auto session = new_session(svc, user.token);
  // The client hangs up after the first frame.
  auto stream = ask(svc, question(session, "写一篇长文"), user.token, 1);
  ASSERT_EQ(stream.frames.size(), 1u);
  hung_up.set_value();
  // Blocks until the provider reports either a failed write (true) or all 3000 events sent
  // (false).
  EXPECT_TRUE(cut_result.get());
  svc.stop();  // lets the answer's worker finish storing
  std::string stored = stored_answer(svc, stream.frames[0]["id"]);
  // The partial answer is stored and begins with the one streamed character.
  EXPECT_EQ(stored.rfind("字", 0), 0u);
}

TEST(UpstreamSettingsFile, KeyFileMustBeOwnerOnlyAndEnvironmentWins) {
  TestService holder;  // only for a scratch folder
  auto dir = holder.data_dir();
  auto file = dir / "upstream.json";
  {
    std::ofstream out(file);
    out << R"({"base_url":"https://llm.example/v1","api_key":"sk-file","models":{"3":"gpt-4o"}})";
  }
  // A group-readable key file is refused, with a message pointing to chmod 600.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  // Reports every environment variable as unset.
  auto no_env = [](const char *) { return std::optional<std::string>(); };
  auto loose = load_upstream_settings(dir, no_env);
  ASSERT_FALSE(loose);
  EXPECT_NE(loose.error().msg.find("chmod 600"), std::string::npos);

  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  auto from_file = load_upstream_settings(dir, no_env);
  // The outer result is success and the inner optional holds settings.
  ASSERT_TRUE(from_file && from_file->has_value());
  EXPECT_EQ((*from_file)->api_key, "sk-file");
  EXPECT_EQ((*from_file)->models.at(3), "gpt-4o");

  auto env = [](const char *name) -> std::optional<std::string> {
    if (std::string(name) == "TINUVO_UPSTREAM_API_KEY") return "sk-env";
    if (std::string(name) == "TINUVO_UPSTREAM_MODELS") return "1=mini,3=big";
    return std::nullopt;
  };
  // The environment key replaces the file's key. Its "id=name" list overrides model 3 and adds
  // model 1.
  auto merged = load_upstream_settings(dir, env);
  ASSERT_TRUE(merged && merged->has_value());
  EXPECT_EQ((*merged)->api_key, "sk-env");
  EXPECT_EQ((*merged)->models.at(3), "big");
  EXPECT_EQ((*merged)->models.at(1), "mini");

  std::filesystem::remove(file);
  // A missing file is not an error. It gives success with no settings.
  auto none = load_upstream_settings(dir, no_env);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
}

}  // namespace
}  // namespace tinuvo::test
