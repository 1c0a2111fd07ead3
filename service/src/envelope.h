#pragma once
// The answer envelope the app folds into ServiceResult: a success is the whole
// body (objects carry ret 0), a failure is {ret, msg}.
#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "result.h"

namespace tinuvo {

using json = nlohmann::json;

void write_success(httplib::Response &res, json body);
void write_failure(httplib::Response &res, const Failure &failure);

// The request body as a JSON object, refusing oversize, unparsable and
// non-object bodies with a message the user can read.
Result<json> json_object_body(const httplib::Request &req, std::size_t limit);

// Typed fields of a JSON object. A field of the wrong type is refused rather
// than coerced, so "123" never silently becomes 123.
Result<std::string> string_field(const json &body, const char *name);
Result<std::optional<std::string>> optional_string_field(const json &body, const char *name);
Result<std::int64_t> int_field(const json &body, const char *name);
// An id the app may hold as a number or as its decimal text ("42").
Result<std::int64_t> id_field(const json &body, const char *name);

// A page query parameter (p, ps) from 1 to max, or fallback when absent.
Result<std::int64_t> page_query(const httplib::Request &req, const char *name, std::int64_t fallback, std::int64_t max);

// A query parameter that must be present.
Result<std::string> query_param(const httplib::Request &req, const char *name);

}  // namespace tinuvo
