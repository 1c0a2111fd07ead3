#include "routes.h"

namespace tinuvo {

void register_invitation_routes(Router &) {}

}  // namespace tinuvo
