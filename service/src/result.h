#pragma once
// Errors travel as values: every fallible step returns a Result, and only the
// HTTP layer turns a Failure into the answer envelope.
#include <string>
#include <utility>
#include <variant>

namespace tinuvo {

// Codes the app folds into ServiceResult.ret. Refusals the user can act on are
// answered with HTTP 200 so the app shows `msg`; only unknown routes and
// internal faults keep a non-2xx status.
namespace code {
inline constexpr int kNotSignedIn = 101010;
inline constexpr int kBadRequest = 400;
inline constexpr int kForbidden = 403;
inline constexpr int kNotFound = 404;
inline constexpr int kConflict = 409;
inline constexpr int kTooLarge = 413;
inline constexpr int kUnsupportedType = 415;
inline constexpr int kTooMany = 429;
inline constexpr int kInternal = 500;
inline constexpr int kUnavailable = 503;
}  // namespace code

inline constexpr const char *kNotSignedInMsg = "用户未登录或者登录超时";

struct Failure {
  int ret = code::kInternal;
  std::string msg;
  int http_status = 200;
};

inline Failure fail(int ret, std::string msg) { return Failure{ret, std::move(msg), 200}; }

template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Failure f) : v_(std::move(f)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T &value() { return std::get<0>(v_); }
  const T &value() const { return std::get<0>(v_); }
  T &operator*() { return value(); }
  T *operator->() { return &value(); }
  const Failure &error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Failure> v_;
};

// For steps that produce nothing but may fail.
struct Done {};
using Status = Result<Done>;
inline Status ok_status() { return Done{}; }

}  // namespace tinuvo
