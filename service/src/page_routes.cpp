#include "routes.h"

namespace tinuvo {

void register_page_routes(Router &) {}

}  // namespace tinuvo
