// MIME type of an asset by its extension. Text types carry "charset=utf-8":
// without it WebKitGTK decodes the Chinese UI as Latin-1.
#pragma once
#include <string>
#include <string_view>

namespace tinuvo {

std::string mime_type_for_path(std::string_view path);

}  // namespace tinuvo
