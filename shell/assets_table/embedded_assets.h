// The web UI's build output compiled into the executable.
#pragma once
#include "asset_table.h"

namespace tinuvo {
const AssetTable& embedded_assets();
}
