#pragma once
#include "db.h"

namespace tinuvo {

// Brings the schema up to the newest version, one transaction per step, and
// returns the version reached. Steps already recorded in schema_version are
// never run twice.
Result<int> migrate(Database &db);

// The newest schema version this build knows.
int latest_schema_version();

}  // namespace tinuvo
