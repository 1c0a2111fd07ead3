#include "bridge_script.h"

namespace tinuvo::gtk {
namespace {

constexpr const char* kScript = R"JS((() => {
  if (window.__TINUVO__ || window.top !== window) return;
  const token = "@TOKEN@";
  const channel = window.webkit.messageHandlers.tinuvo;
  const listeners = new Map();

  function invoke(cmd, args) {
    const message = { token, cmd: String(cmd), args: JSON.stringify(args === undefined ? {} : args) };
    return channel.postMessage(message).then(
      (reply) => JSON.parse(reply),
      (error) => {
        throw new Error(typeof error === "string" ? error : (error && error.message) || String(error));
      });
  }

  function listen(event, handler) {
    if (typeof handler !== "function") throw new TypeError("handler must be a function");
    const name = String(event);
    if (!listeners.has(name)) listeners.set(name, new Set());
    const entry = (payload) => handler(payload);
    listeners.get(name).add(entry);
    return () => { listeners.get(name)?.delete(entry); };
  }

  function dispatch(event, payload) {
    for (const handler of [...(listeners.get(event) || [])]) {
      try { handler(payload); } catch (e) { console.error(e); }
    }
  }

  Object.defineProperty(window, "__TINUVO__", {
    value: Object.freeze({ invoke, listen }), writable: false, configurable: false, enumerable: false,
  });
  Object.defineProperty(window, "__TINUVO_DISPATCH__", {
    value: dispatch, writable: false, configurable: false, enumerable: false,
  });
})();)JS";

}  // namespace

std::string bridge_script(const std::string& token) {
  std::string script = kScript;
  const std::string placeholder = "@TOKEN@";
  script.replace(script.find(placeholder), placeholder.size(), token);
  return script;
}

std::string event_dispatch_script(const std::string& event_json, const std::string& payload_json) {
  return "window.__TINUVO_DISPATCH__ && window.__TINUVO_DISPATCH__(" + event_json + ", " +
         payload_json + ");";
}

}  // namespace tinuvo::gtk
