/*
 * Hashes the bytes with GLib and encodes the 32 raw digest bytes, not their hex form, giving 44
 * characters.
 */
#include "assets/content_digest.hpp"

#include <glib.h>

namespace pelvar::assets {

std::string sha256_base64(std::string_view bytes) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
  guint8 digest[32];
  // Passed in as the buffer's capacity, returned as the bytes written.
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  gchar* base64 = g_base64_encode(digest, length);
  std::string out(base64);
  g_free(base64);
  return out;
}

}  // namespace pelvar::assets
