/*
 * Declares the per-resource registration functions that Service's constructor calls in turn; only
 * the system group takes the Config, which decides whether the development outbox route exists.
 */
#pragma once
// One registration function per resource file.
#include "router.h"

namespace tinuvo {

void register_system_routes(Router &router, const Config &config);
void register_account_routes(Router &router);
void register_signin_routes(Router &router);
void register_invitation_routes(Router &router);
void register_upload_routes(Router &router);
void register_page_routes(Router &router);
void register_qr_routes(Router &router);
void register_chat_routes(Router &router);
void register_chat_sync_routes(Router &router);
void register_chat_collection_routes(Router &router);
void register_preset_routes(Router &router);

}  // namespace tinuvo
