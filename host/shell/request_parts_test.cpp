// The parts of a long request: inflated exactly or refused, put together in order whatever
// order they came in, each taken once, and never holding more than the budget.
#include <gtest/gtest.h>
#include <zlib.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/request_parts.hpp"

namespace pelvar::shell {
namespace {

const std::string kName = "0123456789abcdef0123456789abcdef";
const std::string kOther = "fedcba9876543210fedcba9876543210";
const std::string kSave = "plugin:sql|execute";

PartLabel label(const std::string& name, std::size_t number) { return {name, number}; }

// `text` deflated in zlib's format, as the page's deflater frames a part.
std::string deflated(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 1), Z_OK);
  out.resize(size);
  return out;
}

std::string refusal(const std::variant<std::string, BodyRefusal>& taken) {
  const auto* refused = std::get_if<BodyRefusal>(&taken);
  return refused != nullptr ? refused->reason : "taken";
}

TEST(RequestParts, ReadsOnlyWellFormedLabels) {
  EXPECT_EQ(read_part_label((kName + "/0").c_str())->transfer, kName);
  EXPECT_EQ(read_part_label((kName + "/4095").c_str())->number, 4095u);
  for (const std::string& bad : std::initializer_list<std::string>{kName, kName + "/", kName + "/4096", kName + "/-1", kName + "/1x", kName + "/ 1",
                                kName.substr(1) + "/0", std::string("0123456789ABCDEF0123456789ABCDEF/0"), "../" + kName + "/0"}) {
    EXPECT_FALSE(read_part_label(bad.c_str())) << bad;
  }
  EXPECT_FALSE(read_part_label(nullptr));
}

TEST(RequestParts, InflatesDeflatedPartsIntoTheTextTheyWereMadeFrom) {
  // Numbered records in several letters, so that a byte changed, lost or moved cannot go unseen.
  std::string text;
  for (int i = 0; text.size() < (std::size_t{3} << 20); ++i) text += "{\"kayıt\":" + std::to_string(i) + ",\"ad\":\"Öz Ğüneş ₺😀\"},";
  RequestParts store;
  const std::size_t cut = text.size() / 3 + 1;  // inside a character: parts are bytes
  const std::vector<std::string> parts{text.substr(0, cut), text.substr(cut, cut), text.substr(2 * cut)};
  for (std::size_t i : {2, 0, 1}) {
    auto inflated = inflate_part(deflated(parts[i]));
    ASSERT_TRUE(std::holds_alternative<std::string>(inflated)) << std::get<BodyRefusal>(inflated).reason;
    EXPECT_FALSE(store.keep(label(kName, i), kSave, std::move(std::get<std::string>(inflated))));
  }
  EXPECT_EQ(std::get<std::string>(store.take(label(kName, 3), kSave)), text);
  EXPECT_EQ(std::get<std::string>(inflate_part(deflated(""))), "");
}

TEST(RequestParts, RefusesAPartThatIsNotWholeDeflatedDataOrInflatesPastTheLimit) {
  const std::string text(100000, 'x');
  const std::string good = deflated(text);
  std::string checksum = good;
  checksum.back() ^= 1;  // the Adler-32 of other bytes
  std::string inside = deflated("abcdefghij" + std::string(5000, 'y') + "klmnopqrstuvwxyz");
  inside[inside.size() / 2] ^= 0x55;
  const std::string corrupt = "a part of the request is not whole deflated data";
  const struct {
    const char* what;
    std::string body;
    std::size_t limit;
    std::string refused;
  } cases[] = {
      {"the Adler-32 of other bytes", checksum, kMaxPartBytes, corrupt},
      {"a changed byte inside", inside, kMaxPartBytes, corrupt},
      {"cut short", good.substr(0, good.size() - 5), kMaxPartBytes, corrupt},
      {"bytes after its end", good + "x", kMaxPartBytes, corrupt},
      {"raw deflate without zlib's framing", good.substr(2, good.size() - 6), kMaxPartBytes, corrupt},
      {"not deflated at all", "{\"a\":1}", kMaxPartBytes, corrupt},
      {"empty", "", kMaxPartBytes, corrupt},
      {"one byte past the limit", good, text.size() - 1, "a part of the request inflates past 99999 bytes"},
      // About 12 KiB that would inflate to 12 MiB, refused at the limit of a part.
      {"many times a part's size", deflated(std::string(kMaxPartBytes + 1, '\0')), kMaxPartBytes,
       "a part of the request inflates past " + std::to_string(kMaxPartBytes) + " bytes"},
  };
  for (const auto& c : cases) {
    const auto inflated = inflate_part(c.body, c.limit);
    const auto* refused = std::get_if<BodyRefusal>(&inflated);
    EXPECT_EQ(refused != nullptr ? refused->reason : "inflated", c.refused) << c.what;
  }
  EXPECT_EQ(std::get<std::string>(inflate_part(good, text.size())), text);
}

TEST(RequestParts, PutsThePartsInOrderAndTakesThemOnce) {
  RequestParts store;
  EXPECT_FALSE(store.keep(label(kName, 2), kSave, "cc"));
  EXPECT_FALSE(store.keep(label(kName, 0), kSave, "a"));
  EXPECT_FALSE(store.keep(label(kOther, 0), kSave, "other"));
  EXPECT_FALSE(store.keep(label(kName, 1), kSave, "bbb"));
  EXPECT_EQ(store.keep(label(kName, 1), kSave, "bbb"), "a part that arrived twice");
  EXPECT_EQ(std::get<std::string>(store.take(label(kName, 3), kSave)), "abbbcc");
  EXPECT_EQ(refusal(store.take(label(kName, 3), kSave)), "a part of the request is missing");
  EXPECT_EQ(std::get<std::string>(store.take(label(kOther, 1), kSave)), "other");
}

TEST(RequestParts, JoinsPartsLargerThanTheRoomTheFirstOneGot) {
  RequestParts store;
  std::string whole;
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < 40; ++i) parts.push_back(std::string(1 + i * i * 100, static_cast<char>('a' + i % 26)));
  for (const auto& part : parts) whole += part;
  // Pairs swapped: every odd part waits for the one before it.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    EXPECT_FALSE(store.keep(label(kName, i + 1), kSave, parts[i + 1]));
    EXPECT_FALSE(store.keep(label(kName, i), kSave, parts[i]));
  }
  EXPECT_EQ(std::get<std::string>(store.take(label(kName, parts.size()), kSave)), whole);
}

TEST(RequestParts, RefusesATransferThatIsIncompleteMixedOrTooLarge) {
  RequestParts store(10);
  EXPECT_FALSE(store.keep(label(kName, 0), kSave, "a"));
  EXPECT_FALSE(store.keep(label(kName, 2), kSave, "c"));
  EXPECT_EQ(refusal(store.take(label(kName, 3), kSave)), "a part of the request is missing");

  EXPECT_FALSE(store.keep(label(kName, 0), kSave, "a"));
  EXPECT_EQ(store.keep(label(kName, 1), "plugin:fs|write_text_file", "b"), "a part of another command's request");
  EXPECT_EQ(refusal(store.take(label(kName, 1), "plugin:fs|write_text_file")), "a part of another command's request");

  EXPECT_FALSE(store.keep(label(kName, 0), kSave, "123456"));
  EXPECT_EQ(store.keep(label(kName, 1), kSave, "12345"), "the request is larger than 0 MiB");
  // The whole transfer went with its last part.
  EXPECT_EQ(refusal(store.take(label(kName, 1), kSave)), "a part of the request is missing");
}

TEST(RequestParts, DropsTheOldestUnfinishedTransferToMakeRoom) {
  RequestParts store(10);
  EXPECT_FALSE(store.keep(label(kOther, 0), kSave, "123456"));  // never finished
  EXPECT_FALSE(store.keep(label(kName, 0), kSave, "12345"));
  EXPECT_FALSE(store.keep(label(kName, 1), kSave, "67890"));
  EXPECT_EQ(std::get<std::string>(store.take(label(kName, 2), kSave)), "1234567890");
  EXPECT_EQ(refusal(store.take(label(kOther, 1), kSave)), "a part of the request is missing");
}

}  // namespace
}  // namespace pelvar::shell
