/*
 * Tests dispatch by command name. Each reply is folded into an "ok:" or "err:" string in call
 * order, so a single comparison checks both the results and their order. The handlers reply before
 * returning, which keeps the recorded order equal to the dispatch order.
 */
#include "command_router.h"

#include <gtest/gtest.h>

TEST(CommandRouter, DispatchesByNameAndRejectsUnknownNames) {
  tinuvo::CommandRouter router;
  router.add("app.version", [](const tinuvo::Json&, tinuvo::Reply reply) { reply(tinuvo::Json("0.8.6")); });
  router.add("echo", [](const tinuvo::Json& args, tinuvo::Reply reply) { reply(args); });

  std::vector<std::string> answers;
  auto record = [&](tinuvo::Result<tinuvo::Json> r) {
    answers.push_back(r.ok() ? "ok:" + r->dump() : "err:" + r.error());
  };
  router.dispatch("app.version", nullptr, record);
  router.dispatch("echo", tinuvo::Json{{"a", 1}}, record);
  router.dispatch("echo", nullptr, record);  // missing args arrive as {}
  router.dispatch("foo", nullptr, record);
  // An empty name is looked up like any other name and yields the message with nothing between the
  // two spaces.
  router.dispatch("", nullptr, record);
  EXPECT_EQ(answers, (std::vector<std::string>{"ok:\"0.8.6\"", "ok:{\"a\":1}", "ok:{}",
                                               "err:command foo not found", "err:command  not found"}));
}

TEST(CommandRouter, ArgumentsOfTheWrongTypeBecomeAnError) {
  tinuvo::CommandRouter router;
  router.add("needs.number", [](const tinuvo::Json& args, tinuvo::Reply reply) {
    // Converting "text" to int fails inside the handler, and the test expects the router to turn
    // that failure into an error reply that names the command.
    reply(tinuvo::Json(args.at("n").get<int>() + 1));
  });
  std::string error;
  router.dispatch("needs.number", tinuvo::Json{{"n", "text"}}, [&](tinuvo::Result<tinuvo::Json> r) {
    if (!r.ok()) error = r.error();
  });
  EXPECT_NE(error.find("invalid arguments for needs.number"), std::string::npos) << error;
}
