// Times the index sort on synthetic topic names:
//   quillo-bench-sort
// 1,000,000 distinct names, and 200,000 names of which a tenth repeat an
// earlier one, in a seeded random order; prints seconds for each.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/index_sort.h"
#include "app/topic_entries.h"

namespace {

// Loads the names into the shared topic entries before the clock starts, so only the sort is
// timed, then frees the entries so that the next call starts without them.
double TimeSort(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    uint32_t topic;
    TopicEntry* entry = TopicEntryNew(&topic);
    entry->name = TopicNameKept(name.data(), name.size());
    entry->nameLength = static_cast<int64_t>(name.size());
  }
  const auto start = std::chrono::steady_clock::now();
  const std::vector<uint32_t> order = IndexSortOrder(TopicNames{});
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // A sort that loses or adds an entry ends the benchmark instead of reporting a time.
  if (order.size() != names.size()) std::abort();
  TopicEntriesFree();
  return elapsed.count();
}

std::vector<std::string> Names(size_t n, unsigned duplicatePercent, unsigned seed) {
  std::mt19937_64 random(seed);
  std::vector<std::string> names(n);
  for (size_t i = 0; i < n; ++i) {
    // The first name has no earlier one to repeat, and random() % 0 would be undefined. At 10
    // percent, remainders 0 to 9 repeat a name; at 0 none does.
    if (i > 0 && random() % 100 < duplicatePercent) {
      names[i] = names[random() % i];
    } else {
      // The index at the end keeps new names distinct even when the random numbers match: "Topic 7
      // 1" and "Topic 7 2".
      names[i] = "Topic " + std::to_string(random() % 1000000000000u) + " " + std::to_string(i);
    }
  }
  return names;
}

}  // namespace

int main() {
  std::printf("%-44s %10s\n", "index sort", "seconds");
  std::printf("%-44s %10.3f\n", "1,000,000 distinct names", TimeSort(Names(1000000, 0, 1)));
  std::printf("%-44s %10.3f\n", "200,000 names, a tenth repeated", TimeSort(Names(200000, 10, 2)));
  std::printf("%-44s %10.3f\n", "1,000,000 names, a tenth repeated",
              TimeSort(Names(1000000, 10, 3)));
  return 0;
}
