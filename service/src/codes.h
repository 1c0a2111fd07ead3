#pragma once
// Verification codes sent by text message or e-mail: 4 random digits, valid
// 5 minutes, used once, at most 5 wrong tries, at most one per recipient per
// 60 seconds. Only a hash of each code is stored.
#include <string>

#include "context.h"

namespace tinuvo {

enum class Channel { Sms, Email };

inline constexpr int kCodeDigits = 4;
inline constexpr std::int64_t kCodeValidSeconds = 300;
inline constexpr std::int64_t kCodeResendSeconds = 60;
inline constexpr int kCodeMaxWrongTries = 5;

// Creates a code for target and hands it to the sender. Nothing is kept when
// the sender fails, so the user may ask again at once.
Status request_code(Context &ctx, Channel channel, const std::string &target);

// Checks a typed code against the newest code sent to target and uses it up
// when it matches. Call with the database lock held (inside Database::with)
// so two requests cannot both use one code; a wrong try is counted even
// though the caller's request fails.
Status consume_code(Database &db, std::int64_t now, Channel channel, const std::string &target,
                    const std::string &typed);

}  // namespace tinuvo
