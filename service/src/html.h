#pragma once
// Small server-rendered pages (QR sign-in, agreements, share page).
#include <httplib.h>

#include <string>

#include "result.h"

namespace tinuvo {

std::string html_escape(const std::string &text);
// A JSON string literal safe to place inside an inline <script>.
std::string script_string(const std::string &text);
// The QR code of text as an SVG element with a quiet zone, scaled to its box.
Result<std::string> qr_svg(const std::string &text);
// A complete page; body_html must already be escaped.
std::string html_page(const std::string &title, const std::string &body_html, const std::string &script = "");
// Sends a page with a policy that allows only its own inline code and calls
// back to this origin.
void send_page(httplib::Response &res, const std::string &html);

}  // namespace tinuvo
