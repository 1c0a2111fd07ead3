#pragma once
#include "router.h"

namespace tinuvo {

// POST /api/chat/post: stores the question, threads it onto the answer named
// by options.parentMessageId, and streams the answer as one JSON frame per
// line, each holding the whole answer so far ({id, text}); a failure is a
// frame {status, message}.
Status stream_answer(Call &call);

}  // namespace tinuvo
