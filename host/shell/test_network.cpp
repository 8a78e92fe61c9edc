// Test builds only (see test_network.hpp).
#include "shell/test_network.hpp"

#ifdef PELVAR_TEST_HOOKS
#include <glib.h>

namespace pelvar::shell {

std::optional<std::string> apply_test_network(WebKitWebContext* context) {
  // Port 9 (discard) has no listener here: a request through it fails at once, before any name
  // is looked up.
  const char* proxy = g_getenv("PELVAR_TEST_PROXY");
  WebKitNetworkProxySettings* settings = webkit_network_proxy_settings_new(proxy ? proxy : "http://127.0.0.1:9", nullptr);
  webkit_website_data_manager_set_network_proxy_settings(webkit_web_context_get_website_data_manager(context),
                                                         WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
  webkit_network_proxy_settings_free(settings);
  const char* certificate_file = g_getenv("PELVAR_TEST_TLS_CERT");
  const char* host = g_getenv("PELVAR_TEST_TLS_HOST");
  if (!certificate_file || !host) return std::nullopt;
  GError* error = nullptr;
  GTlsCertificate* certificate = g_tls_certificate_new_from_file(certificate_file, &error);
  if (!certificate) {
    std::string reason = error ? error->message : "unreadable";
    g_clear_error(&error);
    return "the test certificate " + std::string(certificate_file) + " cannot be read: " + reason;
  }
  webkit_web_context_allow_tls_certificate_for_host(context, certificate, host);
  g_object_unref(certificate);
  return std::nullopt;
}

}  // namespace pelvar::shell
#endif
