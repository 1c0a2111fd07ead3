#include "routes.h"

namespace tinuvo {

void register_upload_routes(Router &) {}

}  // namespace tinuvo
