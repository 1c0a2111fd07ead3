#include "routes.h"

namespace tinuvo {

void register_signin_routes(Router &) {}

}  // namespace tinuvo
