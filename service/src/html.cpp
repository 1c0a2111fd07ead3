/*
 * Builds small self-contained HTML pages. It escapes text and inline script values, draws QR codes
 * as SVG through libqrencode, and wraps bodies in a page with fixed inline styles. send_page adds
 * a Content-Security-Policy and disables caching. Callers escape body text with html_escape, put
 * data into scripts with script_string, pass both to html_page, and send the result with
 * send_page.
 */
#include "html.h"

#include <qrencode.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace tinuvo {

// These five characters cover element text and both single- and double-quoted attributes; every
// other byte, UTF-8 included, passes through unchanged.
std::string html_escape(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string script_string(const std::string &text) {
  std::string quoted = nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  std::string out;
  for (char c : quoted) {
    // "</script>" or "<!--" inside a string would end the script element.
    if (c == '<') out += "\\u003c";
    else if (c == '>') out += "\\u003e";
    else if (c == '&') out += "\\u0026";
    else out += c;
  }
  return out;
}

Result<std::string> qr_svg(const std::string &text) {
  std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
      QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
  if (!qr) return fail(code::kInternal, "无法生成二维码");
  const int quiet = 2;
  // With quiet = 2, a 25-module code gets a 29-unit square viewBox.
  const int n = qr->width;
  const int size = n + 2 * quiet;
  std::string path;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (qr->data[y * n + x] & 1)
        path += "M" + std::to_string(x + quiet) + " " + std::to_string(y + quiet) + "h1v1h-1z";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(size) + " " +
         std::to_string(size) + "\" shape-rendering=\"crispEdges\" role=\"img\" aria-label=\"二维码\">" +
         "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path fill=\"#000\" d=\"" + path + "\"/></svg>";
}

std::string html_page(const std::string &title, const std::string &body_html, const std::string &script) {
  std::string page =
      "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
      html_escape(title) +
      "</title><style>"
      "body{margin:0;font-family:system-ui,'Noto Sans CJK SC',sans-serif;color:#222;background:#fff}"
      "main{max-width:720px;margin:0 auto;padding:16px;line-height:1.7}"
      ".qr{margin:0;padding:0;display:flex;align-items:center;justify-content:center;height:100vh}"
      ".qr svg{width:100%;height:100%;max-width:100vh}"
      ".note{position:fixed;inset:0;display:none;align-items:center;justify-content:center;"
      "background:rgba(255,255,255,.94);font-size:13px;text-align:center;padding:8px}"
      "</style></head><body>" +
      body_html;
  // The script is inserted unescaped, so callers build any data inside it with script_string.
  if (!script.empty()) page += "<script>" + script + "</script>";
  return page + "</body></html>";
}

void send_page(httplib::Response &res, const std::string &html) {
  // 'unsafe-inline' is needed because html_page embeds its style and script inline. Images may
  // come only from this origin or data URLs, and fetches may go only back to this origin.
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                 "img-src 'self' data:; connect-src 'self'");
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_content(html, "text/html; charset=utf-8");
}

}  // namespace tinuvo
