// The custom scheme under which the web view loads the embedded interface. It is registered as
// secure and CORS-enabled: the page shell loads module scripts with `crossorigin`, and the
// interface needs a secure context (crypto.randomUUID).
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "assets/embedded_assets.hpp"
#include "shell/worker_pool.hpp"

namespace pelvar::shell {

inline constexpr const char* kAssetScheme = "pelvar";
inline constexpr const char* kAssetAuthority = "localhost";
inline constexpr const char* kAssetOrigin = "pelvar://localhost";

// Answers every request of the scheme from the table: accepted on the main thread, decompressed
// on a worker, finished on the main thread. The pool must outlive the event loop.
void serve_assets(WebKitWebContext* web, std::shared_ptr<const assets::EmbeddedAssetTable> table, WorkerPool& pool);

}  // namespace pelvar::shell
