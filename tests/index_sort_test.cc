#include "app/index_sort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "app/topic_index.h"
#include "index_sort_literal.h"

namespace {

// A name that lives as long as the test program.
const char* Kept(const std::string& name) {
  static std::deque<std::string> kept;
  kept.push_back(name.substr(0, TOPIC_NAME_MAX));
  return kept.back().c_str();
}

// A list of entries named as given; each entry's page is its original place.
std::vector<TopicEntry> MakeList(const std::vector<std::string>& names) {
  std::vector<TopicEntry> list(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    list[i] = TopicEntry{};
    list[i].page = static_cast<int64_t>(i);
    list[i].helpNumber = static_cast<int16_t>(i * 3);
    list[i].name = Kept(names[i]);
    list[i].nameLength = static_cast<int64_t>(std::strlen(list[i].name));
  }
  return list;
}

// The original places in list order, name by name.
std::string Contents(const std::vector<TopicEntry>& list) {
  std::string contents;
  for (const TopicEntry& entry : list) {
    contents += std::string(entry.name) + "(" + std::to_string(entry.page) + "," +
                std::to_string(entry.helpNumber) + ") ";
  }
  return contents;
}

// The index holds the list's entries, and nothing else.
void IndexHolds(const std::vector<TopicEntry>& list) {
  TopicIndexFree();
  for (const TopicEntry& entry : list) {
    uint32_t topic;
    TopicEntry* added = TopicEntryNew(&topic);
    *added = entry;
    added->name = TopicNameKept(entry.name, static_cast<size_t>(entry.nameLength));
  }
}

// The list's contents in the order TopicIndexOrder gives it, with the list
// as the index's entries.
std::string SortedContents(const std::vector<TopicEntry>& list) {
  IndexHolds(list);
  const std::vector<uint32_t> order = TopicIndexOrder();
  TopicIndexFree();
  std::vector<TopicEntry> sorted;
  for (const uint32_t place : order) sorted.push_back(list[place]);
  return Contents(sorted);
}

// Sorts one copy with the exchange loop and orders one with
// TopicIndexOrder.
void ExpectSameAsExchangeLoop(const std::vector<std::string>& names) {
  std::vector<TopicEntry> literal = MakeList(names);
  IndexSortLiteral(literal);
  ASSERT_EQ(SortedContents(MakeList(names)), Contents(literal));
}

TEST(IndexSortTest, EqualNamesTakeTheExchangeOrder) {
  // Menu (page 3), Menu (page 7), Exit: Exit, Menu (page 7), Menu (page 3).
  std::vector<TopicEntry> list = MakeList({"Menu", "Menu", "Exit"});
  list[0].page = 3;
  list[1].page = 7;
  EXPECT_EQ(SortedContents(list), "Exit(2,6) Menu(7,3) Menu(3,0) ");
}

TEST(IndexSortTest, SmallCases) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"only"},
      {"Zebra", "apple", "Apple", "\x81high", "Zeb"},  // bytes compare unsigned
      {"b", "b", "b", "a", "a", "c", "a", "b"},
      {"x", "x", "x", "x"},
      {"c", "b", "a", "c", "b", "a", "c", "b", "a"},
      // Names that agree on eight or sixteen bytes and end there or go on.
      {"ABCDEFGH", "ABCDEFGHI", "ABCDEFGH", "ABCDEFG", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ",
       "ABCDEFGHIJKLMNOP", "ABCDEFGH\xC4", "ABCDEFGHIJKLMNOPQ"},
  };
  for (const auto& names : cases) {
    SCOPED_TRACE(testing::PrintToString(names));
    ExpectSameAsExchangeLoop(names);
  }
}

TEST(IndexSortTest, RandomListsWithManyEqualNames) {
  std::mt19937 random(12345);
  for (int trial = 0; trial < 3000; ++trial) {
    const size_t n = random() % 60;
    const unsigned distinct = 1 + random() % 15;
    std::vector<std::string> names(n);
    // Some names share a long prefix, so the sort has to look past it.
    const std::string prefix = trial % 2 ? "name" : "Common Prefix of Many Topics ";
    for (std::string& name : names) name = prefix + std::to_string(random() % distinct);
    SCOPED_TRACE(testing::PrintToString(names));
    ExpectSameAsExchangeLoop(names);
  }
}

TEST(IndexSortTest, LargerListsWithAShareOfEqualNames) {
  std::mt19937 random(99);
  for (const size_t n : {500, 2000}) {
    // Names of random digits, which differ in most of their bytes, and
    // names that share a stem and differ in a few (the two ways of sorting
    // a level).
    for (const bool stem : {false, true}) {
      SCOPED_TRACE(stem ? "stem" : "random");
      std::vector<std::string> names(n);
      for (size_t i = 0; i < n; ++i) {
        const std::string fresh =
            stem ? "Topic " + std::to_string(random() % 3000) : std::to_string(random());
        names[i] = random() % 10 == 0 && i > 0 ? names[random() % i] : fresh;
      }
      ExpectSameAsExchangeLoop(names);
    }
  }
}

// A long list is sorted in parts, by buckets of a byte that not all names
// share; the order must be the one the sort in one piece gives.
TEST(IndexSortTest, ALongListSortedInPartsSortsAsInOnePiece) {
  struct Restore {
    ~Restore() { indexSortSplits = true; }
  } restore;
  std::mt19937 random(7);
  const size_t n = 150000;  // past the split's threshold
  const struct {
    const char* what;
    std::string (*name)(std::mt19937&);
  } kinds[] = {
      // Names that part in their first byte and share a stem behind it, so
      // that each half sorts its few differing bytes a byte at a time; some
      // go on past eight bytes.
      {"stem",
       [](std::mt19937& r) {
         std::string name = std::string(1, static_cast<char>('a' + r() % 4)) + "opic" +
                            std::to_string(100 + r() % 900);
         if (r() % 2 == 0) name += "-" + std::to_string(r() % 50);
         return name;
       }},
      // Names whose first bytes differ, few buckets of them.
      {"letters",
       [](std::mt19937& r) {
         std::string name(1 + r() % 12, 'a');
         for (char& c : name) c = static_cast<char>('a' + r() % 3);
         return name;
       }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    std::vector<std::string> names(n);
    for (size_t i = 0; i < n; ++i) {
      names[i] = random() % 10 == 0 && i > 0 ? names[random() % i] : kind.name(random);
    }
    IndexHolds(MakeList(names));
    indexSortSplits = false;
    const std::vector<uint32_t> whole = IndexSortOrder(TopicNames{});
    indexSortSplits = true;
    const std::vector<uint32_t> parts = IndexSortOrder(TopicNames{});
    TopicIndexFree();
    EXPECT_TRUE(parts == whole);
  }
}

}  // namespace
