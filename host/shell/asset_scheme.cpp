/*
 * Serves the web view's custom scheme from the embedded table and passes bridge calls on.
 * on_request takes each request on the main thread; a POST to the bridge path goes straight to the
 * route, and the rest go to a worker that looks up the answer. The worker posts the result back,
 * where finish turns it into an error or hands it to answer_request. serve_assets must register
 * the scheme before a page of it can load.
 */
#include "shell/asset_scheme.hpp"

#include <optional>
#include <string>

#include "assets/asset_request.hpp"
#include "shell/bridge_protocol.hpp"

namespace pelvar::shell {

namespace {

// Lives as long as the scheme's registration. The table is shared with the workers' tasks, while
// the pool is only borrowed.
struct AssetServer {
  std::shared_ptr<const assets::EmbeddedAssetTable> table;
  WorkerPool* pool;
  BridgeRoute bridge;
};

void finish(WebKitURISchemeRequest* request, std::optional<assets::AssetResponse> answer) {
  if (!answer) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  std::vector<std::string> pieces;
  pieces.push_back(std::move(answer->bytes));
  answer_request(request, std::move(pieces), answer->content_type);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* server = static_cast<const AssetServer*>(data);
  const gchar* method = webkit_uri_scheme_request_get_http_method(request);
  const gchar* path = webkit_uri_scheme_request_get_path(request);
  if (g_strcmp0(method, "POST") == 0 && path != nullptr && kBridgePath == path) {
    server->bridge(request);
    return;
  }
  // Keeps the request alive while the worker runs; the unref after finish gives this reference
  // back.
  g_object_ref(request);
  // The address is copied here, on the main thread, so the worker does not touch the WebKit
  // object.
  server->pool->run([request, table = server->table, address = std::string(webkit_uri_scheme_request_get_uri(request))] {
    // Held through a shared pointer, so copies of the inner lambda share one answer instead of
    // duplicating its bytes.
    auto answer = std::make_shared<std::optional<assets::AssetResponse>>(assets::answer_asset_request(*table, address));
    on_main_thread([request, answer] {
      finish(request, std::move(*answer));
      g_object_unref(request);
    });
  });
}

}  // namespace

void answer_request(WebKitURISchemeRequest* request, std::vector<std::string> pieces, const std::string& content_type) {
  // Each piece is handed over as it is, without joining them into one copy.
  GInputStream* stream = g_memory_input_stream_new();
  gint64 size = 0;
  for (auto& piece : pieces) {
    size += static_cast<gint64>(piece.size());
    // The bytes point into this heap string, which the free function deletes once the last
    // reference to them is dropped.
    auto* held = new std::string(std::move(piece));
    GBytes* bytes = g_bytes_new_with_free_func(held->data(), held->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, held);
    g_memory_input_stream_add_bytes(G_MEMORY_INPUT_STREAM(stream), bytes);
    // The stream holds its own reference, so only ours ends here.
    g_bytes_unref(bytes);
  }
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  // No Content-Security-Policy header: the configuration declares no policy.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", kAssetOrigin);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void serve_assets(WebKitWebContext* web, std::shared_ptr<const assets::EmbeddedAssetTable> table, WorkerPool& pool,
                  BridgeRoute bridge) {
  webkit_web_context_register_uri_scheme(web, kAssetScheme, &on_request,
                                         new AssetServer{std::move(table), &pool, std::move(bridge)},
                                         [](gpointer data) { delete static_cast<AssetServer*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
}

}  // namespace pelvar::shell
