/*
 * Turns the service's argument list into an Options value, with usage_text as the matching help.
 * parse_options walks the arguments once and takes the next element as the value of any flag that
 * needs one. Numbers are checked against fixed inclusive ranges. Parsing stops at the first bad or
 * unknown flag with a bad-request error naming it. A data directory left unset is filled from
 * default_data_dir only after the loop.
 */
#include "options.h"

#include <charconv>

namespace tinuvo {

namespace {

// The whole text must be a decimal number inside [min, max]. "80x", an empty value, or "70000" for
// the port's 0 to 65535 range all fail with a message naming the flag and the range.
Result<std::int64_t> parse_number(const std::string &flag, const std::string &text, std::int64_t min,
                                  std::int64_t max) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return fail(code::kBadRequest, flag + ": expected a number from " + std::to_string(min) + " to " +
                                       std::to_string(max) + ", got \"" + text + "\"");
  return value;
}

}  // namespace

std::string usage_text() {
  return "Usage: tinuvo-service [options]\n"
         "Local stand-in for Tinuvo's chat service (under /api) and content service.\n\n"
         "  --host ADDR           address to listen on (default 127.0.0.1)\n"
         "  --port N              port to listen on, 0 for any free one (default 8787)\n"
         "  --data-dir DIR        database and uploaded pictures\n"
         "                        (default $XDG_DATA_HOME/tinuvo-service or ~/.local/share/tinuvo-service)\n"
         "  --dev-outbox          print verification codes to the console and serve\n"
         "                        GET /dev/outbox?to=... to this machine (development only)\n"
         "  --allow-origin URL    also accept browser calls from this origin (repeatable;\n"
         "                        tinuvo-app://localhost is always accepted)\n"
         "  --public-url URL      base of the absolute URLs handed out (default http://host:port)\n"
         "  --token-days N        days a sign-in stays valid without use (default 30)\n"
         "  --offline-frame-ms N  pause between the offline responder's frames (default 30)\n"
         "  --help                show this text\n\n"
         "Answers come from an OpenAI-compatible service when TINUVO_UPSTREAM_BASE_URL is set\n"
         "(with TINUVO_UPSTREAM_API_KEY, TINUVO_UPSTREAM_MODEL, TINUVO_UPSTREAM_MODELS=\"1=gpt-4o-mini,3=gpt-4o\")\n"
         "or <data-dir>/upstream.json (mode 600) names one; otherwise from a built-in offline responder.\n";
}

// Every element of args is read as a flag or as a flag's value, so the program name must not be in
// it. A repeated flag overwrites the earlier value, except --allow-origin, which adds to the list.
// --help does not stop parsing, so errors in later arguments are still reported.
Result<Options> parse_options(const std::vector<std::string> &args) {
  Options out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &flag = args[i];
    auto value = [&]() -> Result<std::string> {
      // Advances i past the value, so the loop does not read that value again as a flag.
      if (i + 1 >= args.size()) return fail(code::kBadRequest, flag + ": missing value");
      return args[++i];
    };
    if (flag == "--help" || flag == "-h") {
      out.help = true;
    } else if (flag == "--dev-outbox") {
      out.config.dev_outbox = true;
    } else if (flag == "--host" || flag == "--data-dir" || flag == "--allow-origin" || flag == "--public-url") {
      auto v = value();
      if (!v) return v.error();
      if (v->empty()) return fail(code::kBadRequest, flag + ": empty value");
      if (flag == "--host") out.config.host = *v;
      else if (flag == "--data-dir") out.config.data_dir = *v;
      else if (flag == "--allow-origin") out.config.allowed_origins.push_back(*v);
      else out.config.public_url = *v;
    } else if (flag == "--port" || flag == "--token-days" || flag == "--offline-frame-ms") {
      auto v = value();
      if (!v) return v.error();
      auto n = flag == "--port"         ? parse_number(flag, *v, 0, 65535)
               : flag == "--token-days" ? parse_number(flag, *v, 1, 3650)
                                        : parse_number(flag, *v, 0, 10000);
      if (!n) return n.error();
      if (flag == "--port") out.config.port = static_cast<int>(*n);
      else if (flag == "--token-days") out.config.token_ttl_seconds = *n * 24 * 3600;
      else out.config.offline_frame_gap_ms = static_cast<int>(*n);
    } else {
      return fail(code::kBadRequest, "unknown option \"" + flag + "\" (see --help)");
    }
  }
  if (out.config.data_dir.empty()) out.config.data_dir = default_data_dir();
  return out;
}

}  // namespace tinuvo
