/*
 * Reads the models table for chat requests and for the catalogue listing. find_model loads the few
 * fields a chat needs for one id, and model_list turns every row into the JSON record the app
 * reads.
 */
#include "models.h"

namespace tinuvo {

std::optional<Model> find_model(Database &db, std::int64_t id) {
  auto st = db.prepare("SELECT id, name, title, disabled, search, is_img, default_prompt FROM models WHERE id = ?");
  st.bind_all(id);
  // An id with no row gives nullopt. The integer flag columns become bools by comparing them with
  // 0.
  if (!st.step()) return std::nullopt;
  return Model{st.int64(0), st.text(1), st.text(2), st.int64(3) != 0, st.int64(4) != 0, st.int64(5) != 0, st.text(6)};
}

json model_list(Database &db) {
  auto st = db.prepare(
      "SELECT id, name, title, message, is_default, search, logo, mobile_logo, is_doc, is_img, disabled, "
      "default_prompt, raw FROM models ORDER BY sort_order, id");
  json list = json::array();
  while (st.step()) {
    // default, search and raw are sent as booleans, but is_doc, is_img and disabled keep their
    // integer values. An empty table yields an empty array.
    list.push_back({{"id", st.int64(0)},
                    {"name", st.text(1)},
                    {"title", st.text(2)},
                    {"message", st.text(3)},
                    {"default", st.int64(4) != 0},
                    {"search", st.int64(5) != 0},
                    {"logo", st.text(6)},
                    {"mobile_logo", st.text(7)},
                    {"is_doc", st.int64(8)},
                    {"is_img", st.int64(9)},
                    {"disabled", st.int64(10)},
                    {"defaultPrompt", st.text(11)},
                    {"raw", st.int64(12) != 0}});
  }
  return list;
}

}  // namespace tinuvo
