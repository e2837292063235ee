#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "app/topic_index.h"

// The exchange sort that TopicIndexOrder must match, written out as the plain
// double loop over the list: for each entry P and each entry Q after it,
// when P's name compares greater than Q's, their contents (name, page and
// help number) are exchanged. O(n^2), for tests.
inline void IndexSortLiteral(std::vector<TopicEntry>& list) {
  for (size_t p = 0; p < list.size(); ++p) {
    for (size_t q = p + 1; q < list.size(); ++q) {
      if (std::strcmp(list[p].name, list[q].name) > 0) std::swap(list[p], list[q]);
    }
  }
}
