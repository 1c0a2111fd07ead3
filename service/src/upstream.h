#pragma once
// An OpenAI-compatible chat-completions service as the source of answers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "responder.h"

namespace tinuvo {

struct UpstreamSettings {
  std::string base_url;  // e.g. https://api.openai.com/v1
  std::string api_key;
  std::string default_model;                   // used when a model id has no entry
  std::map<std::int64_t, std::string> models;  // our model id -> upstream model name
  int read_timeout_seconds = 120;
};

using EnvLookup = std::function<std::optional<std::string>(const char *)>;
std::optional<std::string> process_env(const char *name);

// Reads <data_dir>/upstream.json (which must be readable by its owner only,
// since it holds the API key), then lets TINUVO_UPSTREAM_* variables
// override it. No base URL anywhere: nullopt, and the offline responder runs.
Result<std::optional<UpstreamSettings>> load_upstream_settings(const std::filesystem::path &data_dir,
                                                               const EnvLookup &env = process_env);

class UpstreamResponder : public Responder {
 public:
  explicit UpstreamResponder(UpstreamSettings settings) : settings_(std::move(settings)) {}
  Status answer(const ChatAsk &ask, const AnswerSink &sink) override;

 private:
  UpstreamSettings settings_;
};

}  // namespace tinuvo
