#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "upstream.h"

namespace tinuvo {

// Seconds since 1970; injectable so tests can move time forward.
using Clock = std::function<std::int64_t()>;
std::int64_t system_now();

inline constexpr const char *kAppOrigin = "tinuvo-app://localhost";

struct Config {
  std::string host = "127.0.0.1";
  int port = 8787;
  std::filesystem::path data_dir;
  // Development sender: codes go to the console and to GET /dev/outbox.
  bool dev_outbox = false;
  std::int64_t token_ttl_seconds = 30LL * 24 * 3600;
  // Origins whose pages may call us from a browser context. The app is served
  // from its own scheme; anything else must be added explicitly.
  std::vector<std::string> allowed_origins = {kAppOrigin};
  // Base of the absolute URLs we hand out (uploaded pictures, QR pages).
  // Empty: http://<host>:<bound port>.
  std::string public_url;
  std::size_t max_request_bytes = 6 * 1024 * 1024;
  std::size_t max_json_bytes = 64 * 1024;
  std::size_t max_image_bytes = 5 * 1024 * 1024;
  // A question may be a pasted document, so it gets more room than forms.
  std::size_t max_question_bytes = 1024 * 1024;
  // Answers come from this upstream when set; otherwise, unless told not
  // to, from the settings file or TINUVO_UPSTREAM_* variables; otherwise from
  // the offline responder.
  std::optional<UpstreamSettings> upstream;
  bool upstream_from_environment = true;
  // Pause between the offline responder's frames, so the answer visibly grows.
  int offline_frame_gap_ms = 30;
  Clock now = system_now;
};

std::filesystem::path default_data_dir();

}  // namespace tinuvo
