#pragma once
// Where verification codes go. A real deployment plugs in an SMS/e-mail
// gateway; development uses DevOutbox.
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "result.h"

namespace tinuvo {

struct OutgoingMessage {
  std::string to;  // phone number or e-mail address
  std::string text;
  std::string code;
};

class Sender {
 public:
  virtual ~Sender() = default;
  virtual Status send(const OutgoingMessage &message) = 0;
};

// Without a configured gateway nothing can be delivered; saying so beats
// answering success for a code nobody will ever receive.
class UnconfiguredSender : public Sender {
 public:
  Status send(const OutgoingMessage &) override;
};

// Prints every message to the console and keeps the latest per recipient so
// a developer or an end-to-end test can read the code back.
class DevOutbox : public Sender {
 public:
  explicit DevOutbox(std::ostream &console) : console_(console) {}
  Status send(const OutgoingMessage &message) override;
  std::optional<OutgoingMessage> latest(const std::string &to) const;

 private:
  std::ostream &console_;
  mutable std::mutex mu_;
  std::map<std::string, OutgoingMessage> latest_;
};

}  // namespace tinuvo
