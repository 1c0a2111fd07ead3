/*
 * Turns handler results into HTTP answers and reads typed inputs from requests. Each reader
 * returns a Result holding either the value or a Failure with a readable message, so a handler can
 * pass the error straight back. write_success and write_failure serialize with invalid UTF-8
 * replaced rather than throwing.
 */
#include "envelope.h"

#include <charconv>

namespace tinuvo {

void write_success(httplib::Response &res, json body) {
  // Arrays and scalars are sent as they are; an object that already sets ret keeps its own value.
  if (body.is_object() && !body.contains("ret")) body["ret"] = 0;
  res.status = 200;
  // No indentation, non-ASCII left as UTF-8, invalid byte sequences replaced instead of throwing.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

void write_failure(httplib::Response &res, const Failure &failure) {
  // The HTTP status comes from the Failure and is independent of ret.
  res.status = failure.http_status;
  json body = {{"ret", failure.ret}, {"msg", failure.msg}};
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

Result<json> json_object_body(const httplib::Request &req, std::size_t limit) {
  // Size is checked before emptiness and parsing, so an oversize body is never parsed.
  if (req.body.size() > limit) return fail(code::kTooLarge, "请求内容过大");
  if (req.body.empty()) return fail(code::kBadRequest, "请求内容为空");
  // The non-throwing parse returns a discarded value on malformed input, which the next line turns
  // into a refusal.
  json body = json::parse(req.body, nullptr, /*allow_exceptions=*/false);
  if (body.is_discarded()) return fail(code::kBadRequest, "请求内容不是有效的 JSON");
  if (!body.is_object()) return fail(code::kBadRequest, "请求内容必须是 JSON 对象");
  return body;
}

Result<std::string> string_field(const json &body, const char *name) {
  auto it = body.find(name);
  // An explicit null counts the same as a missing field.
  if (it == body.end() || it->is_null()) return fail(code::kBadRequest, std::string("缺少参数 ") + name);
  if (!it->is_string()) return fail(code::kBadRequest, std::string("参数 ") + name + " 类型错误");
  return it->get<std::string>();
}

Result<std::optional<std::string>> optional_string_field(const json &body, const char *name) {
  auto it = body.find(name);
  // Absent and null both give an empty optional; only a present non-string is refused.
  if (it == body.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return fail(code::kBadRequest, std::string("参数 ") + name + " 类型错误");
  return std::optional<std::string>(it->get<std::string>());
}

Result<std::int64_t> int_field(const json &body, const char *name) {
  auto it = body.find(name);
  if (it == body.end() || it->is_null()) return fail(code::kBadRequest, std::string("缺少参数 ") + name);
  // Floating values such as 3.0 are refused rather than truncated.
  if (!it->is_number_integer()) return fail(code::kBadRequest, std::string("参数 ") + name + " 类型错误");
  return it->get<std::int64_t>();
}

Result<std::int64_t> id_field(const json &body, const char *name) {
  auto it = body.find(name);
  if (it != body.end() && it->is_string()) {
    const std::string text = it->get<std::string>();
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only plain non-negative decimals pass. "", "42x", "+5" (from_chars takes no plus sign), "-3"
    // and values beyond int64 are all refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
      return fail(code::kBadRequest, std::string("参数 ") + name + " 类型错误");
    return value;
  }
  // Every non-string, absent included, falls through, so the usual missing or wrong-type messages
  // apply.
  return int_field(body, name);
}

Result<std::int64_t> page_query(const httplib::Request &req, const char *name, std::int64_t fallback,
                                std::int64_t max) {
  if (!req.has_param(name)) return fallback;
  std::string text = req.get_param_value(name);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // With max 100, "ps=0", "ps=abc", "ps=101" and an empty value are all refused.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > max)
    return fail(code::kBadRequest, std::string("参数 ") + name + " 无效");
  return value;
}

Result<std::string> query_param(const httplib::Request &req, const char *name) {
  if (!req.has_param(name)) return fail(code::kBadRequest, std::string("缺少参数 ") + name);
  // A parameter that is present but empty is accepted as the empty string.
  return req.get_param_value(name);
}

}  // namespace tinuvo
