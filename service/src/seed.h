#pragma once
#include "db.h"

namespace tinuvo {

// The model catalogue (the same list the app has built in) and a few presets
// for new users and for the recommended-roles tab.
void seed_catalogue(Database &db);

}  // namespace tinuvo
