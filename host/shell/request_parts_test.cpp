// The parts of a long request: inflated exactly or refused, put together in order whatever
// order they came in, each taken once, and never holding more than the budget; a final request
// that comes before its parts waits for them, and fails as soon as its transfer is refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <thread>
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

// Keeps a part and runs the final requests that keeping it answered, as the bridge does once it
// has answered the part; "kept" or the part's refusal.
std::string keep(RequestParts& store, const std::string& name, std::size_t number, RequestParts::Tail bytes,
                 const std::string& command = kSave) {
  auto kept = store.keep(label(name, number), command, std::move(bytes));
  for (auto& final_request : kept.finals) final_request();
  return kept.refusal.value_or("kept");
}

// What a final request was handed, each time: its tail, or "refused: " and why.
struct Final {
  std::shared_ptr<std::vector<std::string>> answers = std::make_shared<std::vector<std::string>>();
  std::optional<std::uint64_t> waiting;
};

Final take(RequestParts& store, const std::string& name, std::size_t count, const std::string& command = kSave) {
  Final final_request;
  final_request.waiting = store.take(label(name, count), command, [answers = final_request.answers](RequestParts::Tail tail) {
    const auto* refused = std::get_if<BodyRefusal>(&tail);
    answers->push_back(refused != nullptr ? "refused: " + refused->reason : std::get<std::string>(tail));
  });
  return final_request;
}

using Answers = std::vector<std::string>;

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
    EXPECT_EQ(keep(store, kName, i, std::move(inflated)), "kept");
  }
  EXPECT_EQ(*take(store, kName, 3).answers, Answers{text});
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
  EXPECT_EQ(keep(store, kName, 2, "cc"), "kept");
  EXPECT_EQ(keep(store, kName, 0, "a"), "kept");
  EXPECT_EQ(keep(store, kOther, 0, "other"), "kept");
  EXPECT_EQ(keep(store, kName, 1, "bbb"), "kept");
  EXPECT_EQ(keep(store, kName, 1, "bbb"), "a part that arrived twice");
  // The part that came twice refused its transfer: its final request fails, the other goes on.
  EXPECT_EQ(*take(store, kName, 3).answers, Answers{"refused: a part that arrived twice"});
  EXPECT_EQ(*take(store, kOther, 1).answers, Answers{"other"});
  // Taken: a final request of it again finds no parts and waits.
  const Final again = take(store, kOther, 1);
  EXPECT_TRUE(again.answers->empty());
  EXPECT_TRUE(again.waiting);
}

TEST(RequestParts, JoinsPartsLargerThanTheRoomTheFirstOneGot) {
  RequestParts store;
  std::string whole;
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < 40; ++i) parts.push_back(std::string(1 + i * i * 100, static_cast<char>('a' + i % 26)));
  for (const auto& part : parts) whole += part;
  // Pairs swapped: every odd part waits for the one before it.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    EXPECT_EQ(keep(store, kName, i + 1, parts[i + 1]), "kept");
    EXPECT_EQ(keep(store, kName, i, parts[i]), "kept");
  }
  EXPECT_EQ(*take(store, kName, parts.size()).answers, Answers{whole});
}

TEST(RequestParts, JoinsThePartsExactlyInEveryOrderTheyArrive) {
  // The first part in begins the joined run wherever it stands; the others go behind it, in front
  // of it (moving it up) or wait. Parts of unequal sizes and bytes, so that a part put one byte
  // off, twice or not at all changes the tail.
  std::vector<std::string> parts;
  std::string whole;
  for (std::size_t i = 0; i < 5; ++i) {
    std::string part;
    for (std::size_t j = 0; j < 1000 + 337 * i; ++j) part += static_cast<char>('A' + (i * 7 + j) % 53);
    parts.push_back(part);
    whole += part;
  }
  std::vector<std::size_t> order{0, 1, 2, 3, 4};
  do {
    RequestParts store;
    const Final final_request = take(store, kName, parts.size());
    for (std::size_t number : order) EXPECT_EQ(keep(store, kName, number, parts[number]), "kept");
    std::string named;
    for (std::size_t number : order) named += std::to_string(number);
    ASSERT_EQ(*final_request.answers, Answers{whole}) << "order " << named;
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(RequestParts, PutsALatePartInFrontOfPartsThatFillTheirRoom) {
  // The late first part of a payload of tens of megabytes: moved in front of the others inside
  // their room while it has space behind them, otherwise all copied into larger room.
  constexpr std::size_t mib = std::size_t{1} << 20;
  const auto filled = [](std::size_t size, std::size_t seed) {
    // Bytes that repeat only every 4,093 (a prime): a part put off by any shorter step shows.
    std::string period;
    for (std::size_t i = 0; i < 4093; ++i) period += static_cast<char>((i * 31 + seed * 101) % 251);
    std::string text;
    text.reserve(size + period.size());
    while (text.size() < size) text += period;
    text.resize(size);
    return text;
  };
  for (const std::size_t first_size : {2 * mib, 9 * mib}) {
    RequestParts store;
    std::vector<std::string> parts{filled(first_size, 0)};
    // Room for several parts of a part's full size is taken for the first one in, the smallest.
    parts.push_back(filled(mib, 1));
    for (std::size_t i = 2; i <= 4; ++i) parts.push_back(filled(20 * mib + i, i));
    std::string whole;
    for (const auto& part : parts) whole += part;
    for (std::size_t i = 1; i < parts.size(); ++i) EXPECT_EQ(keep(store, kName, i, parts[i]), "kept");
    const Final final_request = take(store, kName, parts.size());
    EXPECT_EQ(keep(store, kName, 0, parts[0]), "kept");
    ASSERT_EQ(final_request.answers->size(), 1u) << first_size;
    EXPECT_TRUE(final_request.answers->front() == whole) << "a first part of " << first_size << " bytes";
  }
}

TEST(RequestParts, RefusesARunBegunPastTheFirstPartAsAnyOther) {
  const std::string corrupt = "a part of the request is not whole deflated data";
  const struct {
    const char* what;
    std::size_t part;
    RequestParts::Tail bytes;
    std::string refused;
  } cases[] = {
      {"a part put in front of the run, again", 1, std::string("b"), "a part that arrived twice"},
      {"a part of the run, again", 3, std::string("dd"), "a part that arrived twice"},
      {"a part still waiting, again", 5, std::string("f"), "a part that arrived twice"},
      {"a corrupt part", 0, BodyRefusal{corrupt}, corrupt},
  };
  for (const auto& c : cases) {
    RequestParts store;
    const Final final_request = take(store, kName, 6);
    for (const auto& [number, part] : std::vector<std::pair<std::size_t, std::string>>{{2, "cc"}, {3, "dd"}, {5, "f"}, {1, "b"}}) {
      EXPECT_EQ(keep(store, kName, number, part), "kept") << c.what;
    }
    EXPECT_EQ(keep(store, kName, c.part, c.bytes), c.refused) << c.what;
    EXPECT_EQ(*final_request.answers, Answers{"refused: " + c.refused}) << c.what;
    EXPECT_EQ(keep(store, kName, 4, "e"), c.refused) << c.what;
  }
}

TEST(RequestParts, AnswersTheFinalRequestOnceItsPartsAreAllInWhateverCameFirst) {
  // The page posts the final request without waiting for its parts' answers, so any order comes.
  const struct {
    const char* what;
    std::vector<int> order;  // part numbers; -1 is the final request
  } cases[] = {
      {"the parts, then the final request", {0, 1, 2, -1}},
      {"the final request before any part", {-1, 0, 1, 2}},
      {"the final request between parts", {1, -1, 2, 0}},
      {"the last part in before the first", {2, 0, -1, 1}},
      {"the final request after the parts out of order", {2, 1, 0, -1}},
  };
  for (const auto& c : cases) {
    RequestParts store;
    const std::vector<std::string> parts{"a", "bbb", "cc"};
    Final final_request;
    for (std::size_t step = 0; step < c.order.size(); ++step) {
      const bool last = step + 1 == c.order.size();
      if (c.order[step] < 0) {
        final_request = take(store, kName, parts.size());
        EXPECT_EQ(final_request.waiting.has_value(), !last) << c.what;
      } else {
        EXPECT_EQ(keep(store, kName, c.order[step], parts[c.order[step]]), "kept") << c.what;
      }
      // Nothing is answered until the last of them is in, then the whole tail once.
      EXPECT_EQ(*final_request.answers, last ? Answers{"abbbcc"} : Answers{}) << c.what << ", step " << step;
    }
  }
}

TEST(RequestParts, FailsTheFinalRequestWhenAnyPartOfItsTransferIsRefused) {
  const std::string corrupt = "a part of the request is not whole deflated data";
  const struct {
    const char* what;
    std::size_t part;
    RequestParts::Tail bytes;
    std::string command;
    std::string refused;
    bool seen_in_the_count = false;  // a part past the count is found out only once the count is in
  } cases[] = {
      {"not whole deflated data", 1, BodyRefusal{corrupt}, kSave, corrupt},
      {"larger than the budget", 1, std::string(10, 'x'), kSave, "the request is larger than 0 MiB"},
      {"arrived twice", 0, std::string("a"), kSave, "a part that arrived twice"},
      {"of another command", 1, std::string("b"), "plugin:fs|write_text_file", "a part of another command's request"},
      {"past the final request's count", 3, std::string("d"), kSave, "a part past the request's count of parts", true},
  };
  for (const auto& c : cases) {
    for (const bool final_first : {true, false}) {
      const std::string when = std::string(c.what) + (final_first ? ", the final request waiting" : ", the final request after");
      RequestParts store(10);
      EXPECT_EQ(keep(store, kName, 0, "a"), "kept") << when;
      Final final_request;
      if (final_first) final_request = take(store, kName, 3);
      EXPECT_EQ(keep(store, kName, c.part, c.bytes, c.command), c.seen_in_the_count && !final_first ? "kept" : c.refused) << when;
      if (!final_first) final_request = take(store, kName, 3);
      EXPECT_EQ(*final_request.answers, Answers{"refused: " + c.refused}) << when;
      // The transfer stays refused: the parts still on their way are let go, not held.
      EXPECT_EQ(keep(store, kName, 2, "c"), c.refused) << when;
      EXPECT_EQ(final_request.answers->size(), 1u) << when;
    }
  }
}

TEST(RequestParts, DropsTheOldestUnfinishedTransferToMakeRoomAndFailsItsFinalRequest) {
  RequestParts store(10);
  const std::string dropped = "refused: the request's parts were dropped to make room for another request";
  EXPECT_EQ(keep(store, kOther, 0, "123456"), "kept");  // never finished
  const Final waiting = take(store, kOther, 2);
  EXPECT_EQ(keep(store, kName, 0, "12345"), "kept");
  EXPECT_EQ(*waiting.answers, Answers{dropped});
  EXPECT_EQ(keep(store, kName, 1, "67890"), "kept");
  EXPECT_EQ(*take(store, kName, 2).answers, Answers{"1234567890"});
  // A transfer dropped before its final request came refuses it at once.
  RequestParts later(10);
  EXPECT_EQ(keep(later, kOther, 0, "123456"), "kept");
  EXPECT_EQ(keep(later, kName, 0, "12345"), "kept");
  EXPECT_EQ(*take(later, kOther, 2).answers, Answers{dropped});
}

TEST(RequestParts, GivesUpAFinalRequestWhosePartsDoNotComeAndAnswersEachOnce) {
  RequestParts store;
  EXPECT_EQ(keep(store, kName, 0, "a"), "kept");
  const Final late = take(store, kName, 2);
  ASSERT_TRUE(late.waiting);
  EXPECT_EQ(*take(store, kName, 2).answers, Answers{"refused: the request arrived twice"});
  store.give_up(*late.waiting, "too late");
  EXPECT_EQ(*late.answers, Answers{"refused: too late"});
  EXPECT_EQ(keep(store, kName, 1, "b"), "too late");
  store.give_up(*late.waiting, "again");
  EXPECT_EQ(late.answers->size(), 1u);

  // Giving up a final request that was answered already changes nothing.
  const Final answered = take(store, kOther, 1);
  EXPECT_EQ(keep(store, kOther, 0, "whole"), "kept");
  store.give_up(*answered.waiting, "too late");
  EXPECT_EQ(*answered.answers, Answers{"whole"});
}

TEST(RequestParts, AnswersTheFinalRequestOnceWhenPartsComeOnManyThreads) {
  // The bridge keeps each part on the worker that read it, and the final request comes on one
  // more: the tail must be whole and handed over exactly once whichever thread completes it.
  constexpr std::size_t count = 64;
  std::vector<std::string> parts;
  std::string whole;
  for (std::size_t i = 0; i < count; ++i) {
    std::string part = std::to_string(i);
    part.append(i % 7, ',');
    parts.push_back(part + ';');
    whole += parts.back();
  }
  for (int round = 0; round < 20; ++round) {
    RequestParts store;
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(round));
    Final final_request;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
      threads.emplace_back([&, t] {
        for (std::size_t i = t; i < count; i += 4) EXPECT_EQ(keep(store, kName, order[i], parts[order[i]]), "kept");
      });
    }
    threads.emplace_back([&] { final_request = take(store, kName, count); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(*final_request.answers, Answers{whole}) << "round " << round;
  }
}

}  // namespace
}  // namespace pelvar::shell
