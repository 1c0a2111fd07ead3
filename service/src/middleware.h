#pragma once
// What every request goes through regardless of its route: CORS, the one
// error handler and the one log line.
#include <httplib.h>

#include <ostream>
#include <string>
#include <vector>

namespace tinuvo {


void install_middleware(httplib::Server &server, std::vector<std::string> allowed_origins, std::ostream &log);

// Method and path for the log: query values (phone numbers, codes, tickets)
// are replaced by "…" so nothing secret reaches the log.
std::string loggable_target(const httplib::Request &req);

}  // namespace tinuvo
