// The embedded migration texts must be the released bytes exactly: any change, a line end
// included, makes every database that recorded them unloadable.
#include <gtest/gtest.h>

#include <glib.h>

#include "migrations/schema_migration.hpp"

namespace pelvar::migrations {
namespace {

// The length is passed explicitly, so a zero byte inside the text would be hashed too instead of
// ending it. GLib allocates the hex string, which is why it is copied before being freed.
std::string sha384_hex(const std::string& text) {
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA384,
                                           reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string result(hex);
  g_free(hex);
  return result;
}

TEST(SchemaMigrations, AreTheReleasedTextsInOrder) {
  struct Expected {
    std::int64_t version;
    const char* description;
    std::size_t size;
    const char* sha384;
  };
  const Expected expected[] = {
      {1, "create_initial_finance_schema", 4245,
       "2cefa10ea04c701a554d1ce0d46106174bf8227815937e450cd42b73a7c02b10ead5edd73f81a57d9c89a931654a6b48"},
      {2, "create_order_import_schema", 1947,
       "d965fe9c5826012f06fcb97a819b202d97d392e588efb8a8bcad2ade55f777d9245d9d9e3e2cb5d4993588b863051fa4"},
  };
  const std::vector<SchemaMigration> list = pelvar_migrations();
  // A fatal check, because the loop indexes `expected` by the list's length and would read past
  // its end if the list were longer.
  ASSERT_EQ(list.size(), std::size(expected));
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].description);
    EXPECT_EQ(list[i].version, expected[i].version);
    EXPECT_EQ(list[i].description, expected[i].description);
    EXPECT_EQ(list[i].direction, MigrationDirection::up);
    // Compared apart from the digest, so a failure also shows by how many bytes the text grew or
    // shrank.
    EXPECT_EQ(list[i].sql.size(), expected[i].size);
    EXPECT_EQ(sha384_hex(list[i].sql), expected[i].sha384);
    // Fails visibly when CRLF line ends were converted to LF, which the digest alone would not
    // explain.
    EXPECT_TRUE(list[i].sql.ends_with("\r\n\r\n"));
  }
}

}  // namespace
}  // namespace pelvar::migrations
