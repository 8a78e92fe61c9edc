// The parts of a long request: put together in order whatever order they came in, each taken
// once, and never holding more than the budget.
#include <gtest/gtest.h>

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
