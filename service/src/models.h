#pragma once
// The model catalogue served at /chat/models.
#include <optional>

#include "db.h"
#include "envelope.h"

namespace tinuvo {

struct Model {
  std::int64_t id = 0;
  std::string name;
  std::string title;
  bool disabled = false;
  bool search = false;
  bool is_img = false;
  std::string default_prompt;
};

std::optional<Model> find_model(Database &db, std::int64_t id);
// Every model in catalogue order, as the app's model records.
json model_list(Database &db);

}  // namespace tinuvo
