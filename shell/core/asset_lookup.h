// How a request path of the page maps to an entry of the asset table.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tinuvo {

// The path unchanged, else the path + ".html", else "/index.html". The UI keeps
// its route in the URL fragment, so every unknown path (a reload, a missing
// script) is answered with the entry document rather than an error.
std::string resolve_asset_path(std::string_view request_path,
                               const std::function<bool(std::string_view)>& exists);

// Decodes %XX escapes of a URL path; nullopt when an escape is malformed.
std::optional<std::string> percent_decode(std::string_view text);

}  // namespace tinuvo
