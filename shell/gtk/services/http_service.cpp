// The page's HTTP client (libsoup 3), limited to the network scope. Redirects
// are followed here, one hop at a time, so a redirect cannot lead outside
// the scope.
#include <libsoup/soup.h>

#include <memory>

#include "base64.h"
#include "http_client.h"
#include "services.h"
#include "tinuvo_config.h"

namespace tinuvo::gtk {
namespace {

// Counts hops, not requests: the tenth redirect is still followed, and an eleventh Location fails
// the request with "too many redirects".
constexpr int kMaxRedirects = 10;

// State of one request across all its redirect hops. A unique_ptr owns it, except while a send is
// in flight, when the raw pointer travels as the callback's user data. It owns one reference to
// body and drops it on destruction.
struct HttpJob {
  GObjectPtr<SoupSession> session;
  const NetworkScope* scope;  // nullptr: the caller checked the address itself
  std::string method;
  std::string url;
  Json headers;
  GBytes* body = nullptr;
  int redirects = 0;
  std::function<void(Result<HttpResponse>)> done;
  ~HttpJob() {
    if (body) g_bytes_unref(body);
  }
};

void send(std::unique_ptr<HttpJob> job);

// Ownership of the job is taken back first, so every return path below frees it after either
// calling done or handing it to send.
void on_sent(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<HttpJob> job(static_cast<HttpJob*>(data));
  GError* error = nullptr;
  SoupMessage* message = soup_session_get_async_result_message(SOUP_SESSION(source), result);
  GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
  if (!bytes) {
    std::string text = error ? error->message : "request failed";
    if (error) g_error_free(error);
    return job->done(fail(text));
  }
  guint status = soup_message_get_status(message);
  SoupMessageHeaders* response_headers = soup_message_get_response_headers(message);
  // A 3xx other than 304 that carries a Location header is followed by hand; a 3xx without
  // Location falls through and is answered as an ordinary response.
  if (SOUP_STATUS_IS_REDIRECTION(status) && status != 304) {
    const char* location = soup_message_headers_get_one(response_headers, "Location");
    if (location) {
      g_bytes_unref(bytes);
      GUri* next = g_uri_parse_relative(soup_message_get_uri(message), location, GUriFlags(SOUP_HTTP_URI_FLAGS), nullptr);
      if (!next) return job->done(fail("invalid redirect location"));
      gchar* next_text = g_uri_to_string(next);
      g_uri_unref(next);
      job->url = next_text;
      g_free(next_text);
      if (++job->redirects > kMaxRedirects) return job->done(fail("too many redirects"));
      // The check runs on the resolved URL, so a hop outside a non-null scope fails before any
      // request is sent to it.
      if (job->scope && !job->scope->allows(job->url))
        return job->done(fail("url not allowed on the configured scope: " + job->url));
      // 303 (and the historical 301/302 for POST) turn into a GET without body.
      if (status == 303 || ((status == 301 || status == 302) && job->method == "POST")) {
        // 307 and 308 never enter this branch and resend the same method and body.
        job->method = "GET";
        if (job->body) g_bytes_unref(job->body);
        job->body = nullptr;
      }
      // The same job, with its original request headers, goes out again as a new message.
      return send(std::move(job));
    }
  }
  HttpResponse response;
  response.status = int(status);
  response.url = job->url;
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, response_headers);
  const char *name, *value;
  // Names are lowercased so the page can look them up in one form; a name seen twice keeps its
  // last value.
  while (soup_message_headers_iter_next(&iter, &name, &value)) {
    gchar* lower = g_ascii_strdown(name, -1);
    response.headers[lower] = value;
    g_free(lower);
  }
  gsize size = 0;
  const auto* data_ptr = static_cast<const uint8_t*>(g_bytes_get_data(bytes, &size));
  response.body.assign(data_ptr, data_ptr + size);
  g_bytes_unref(bytes);
  job->done(std::move(response));
}

void send(std::unique_ptr<HttpJob> job) {
  // soup_message_new returns null for an unparseable URL, which ends the request before any
  // network I/O.
  SoupMessage* message = soup_message_new(job->method.c_str(), job->url.c_str());
  if (!message) return job->done(fail("invalid url: " + job->url));
  // Stops libsoup from following redirects itself, so that on_sent can check each hop against the
  // scope.
  soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
  SoupMessageHeaders* headers = soup_message_get_request_headers(message);
  std::string content_type;
  // Only string values of a JSON object become headers. Content-Type is held back because setting
  // a body also sets that header; with no body it is still sent as a plain header.
  if (job->headers.is_object()) {
    for (auto& [key, value] : job->headers.items()) {
      if (!value.is_string()) continue;
      if (g_ascii_strcasecmp(key.c_str(), "content-type") == 0) content_type = value.get<std::string>();
      else soup_message_headers_replace(headers, key.c_str(), value.get<std::string>().c_str());
    }
  }
  if (job->body)
    soup_message_set_request_body_from_bytes(message, content_type.empty() ? nullptr : content_type.c_str(),
                                             job->body);
  else if (!content_type.empty())
    soup_message_headers_replace(headers, "Content-Type", content_type.c_str());
  SoupSession* session = job->session.get();
  // release hands the job to on_sent, which rebuilds the unique_ptr from the user data.
  soup_session_send_and_read_async(session, message, G_PRIORITY_DEFAULT, nullptr, on_sent, job.release());
  g_object_unref(message);
}

// "ok" covers 200 to 299, so 204 gives true and 304 gives false. "text" copies the bytes
// unchanged, "json" parses without throwing and fails on invalid input, and any other type,
// including the default "binary", sends base64.
Result<Json> to_page_response(const HttpResponse& r, const std::string& type) {
  Json data;
  if (type == "text") {
    data = std::string(r.body.begin(), r.body.end());
  } else if (type == "json") {
    data = Json::parse(r.body.begin(), r.body.end(), nullptr, false);
    if (data.is_discarded()) return fail("the response is not JSON");
  } else {
    data = base64_encode(r.body);
  }
  return Json{{"ok", r.status >= 200 && r.status < 300},
              {"status", r.status},
              {"url", r.url},
              {"headers", r.headers},
              {"data", data}};
}

}  // namespace

// Created once on first use and never released; all requests share it, with a 120-second timeout
// and a user agent of product name and version.
SoupSession* shared_soup_session() {
  static SoupSession* session = [] {
    std::string agent = std::string(config::kProductName) + "/" + config::kVersion;
    return soup_session_new_with_options("user-agent", agent.c_str(), "timeout", 120u, nullptr);
  }();
  return session;
}

void http_request(HttpRequest request, const NetworkScope* scope, std::function<void(Result<HttpResponse>)> done) {
  // The first URL is checked here and each redirect target in on_sent, so with a scope every hop
  // stays inside it. An empty method becomes GET below.
  if (scope && !scope->allows(request.url))
    return done(fail("url not allowed on the configured scope: " + request.url));
  auto job = std::make_unique<HttpJob>();
  job->session = GObjectPtr<SoupSession>::retain(shared_soup_session());
  job->scope = scope;
  job->method = request.method.empty() ? "GET" : request.method;
  job->url = std::move(request.url);
  job->headers = std::move(request.headers);
  if (request.body) job->body = g_bytes_new(request.body->data(), request.body->size());
  job->done = std::move(done);
  send(std::move(job));
}

void register_http_service(CommandRouter& router, ServiceState& state) {
  // Page requests are always limited to state.network, reached by reference, so the state must
  // outlive pending requests. A body that is not a string is ignored and the request goes without
  // one.
  router.add("http.fetch", [&state](const Json& args, Reply reply) {
    auto url = string_arg(args, "url");
    if (!url) return reply(Error{url.error()});
    HttpRequest request;
    request.url = *url;
    auto method = args.find("method");
    if (method != args.end() && method->is_string()) request.method = method->get<std::string>();
    if (auto h = args.find("headers"); h != args.end()) request.headers = *h;
    if (auto b = args.find("body"); b != args.end() && b->is_string()) {
      auto bytes = base64_decode(b->get<std::string>());
      if (!bytes) return reply(fail("http.fetch: body is not base64"));
      request.body = std::move(*bytes);
    }
    auto type_it = args.find("responseType");
    // Without responseType the page gets the body as base64.
    std::string type = type_it != args.end() && type_it->is_string() ? type_it->get<std::string>() : "binary";
    http_request(std::move(request), &state.network, [reply, type](Result<HttpResponse> r) {
      if (!r) return reply(Error{r.error()});
      reply(to_page_response(*r, type));
    });
  });
}

}  // namespace tinuvo::gtk
