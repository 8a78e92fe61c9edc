// Test builds only: lets the desktop tests answer the interface's update check from a local HTTPS
// server. The declaration exists only when the build has the test hooks, so nothing of it can
// reach a shipped executable.
#pragma once

#ifdef PELVAR_TEST_HOOKS
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace pelvar::shell {

// PELVAR_TEST_PROXY (an http:// address) sends the web view's network traffic through that proxy,
// which the test points at its own server whatever host name was asked for. PELVAR_TEST_TLS_CERT
// (a PEM file) with PELVAR_TEST_TLS_HOST makes the web view accept that one certificate for that
// one host name. Without PELVAR_TEST_PROXY the traffic goes to a local port that refuses it, so a
// test build never reaches beyond this machine (the update check asks a public address at every
// start). Gives a text when a variable cannot be applied.
std::optional<std::string> apply_test_network(WebKitWebContext* context);

}  // namespace pelvar::shell
#endif
