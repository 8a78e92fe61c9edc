// The custom scheme under which the web view loads the embedded interface. It is registered as
// secure and CORS-enabled: the page shell loads module scripts with `crossorigin`, and the
// interface needs a secure context (crypto.randomUUID).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/embedded_assets.hpp"
#include "shell/worker_pool.hpp"

namespace pelvar::shell {

inline constexpr const char* kAssetScheme = "pelvar";
inline constexpr const char* kAssetAuthority = "localhost";
inline constexpr const char* kAssetOrigin = "pelvar://localhost";

// Takes a POST to the bridge address, on the main thread.
using BridgeRoute = std::function<void(WebKitURISchemeRequest*)>;

// Answers every request of the scheme from the table: accepted on the main thread, decompressed
// on a worker, finished on the main thread; a POST to the bridge address goes to `bridge`
// instead. The pool must outlive the event loop.
void serve_assets(WebKitWebContext* web, std::shared_ptr<const assets::EmbeddedAssetTable> table, WorkerPool& pool,
                  BridgeRoute bridge);

// Finishes a request with status 200, the bytes (the pieces one after the other) and their content
// type; on the main thread.
void answer_request(WebKitURISchemeRequest* request, std::vector<std::string> pieces, const std::string& content_type);

}  // namespace pelvar::shell
