#pragma once

#include <cstring>
#include <utility>

#include "app/topic_index.h"

// The exchange sort that TopicIndexOrder must match, written out as the plain
// double loop over the list starting at head: for each entry P and each
// entry Q after it, when P's name compares greater than Q's, their names,
// pages and help numbers are exchanged; the links stay. O(n^2), for tests.
inline void IndexSortLiteral(TopicEntry* head) {
  for (TopicEntry* p = head; p != nullptr; p = p->next) {
    for (TopicEntry* q = p->next; q != nullptr; q = q->next) {
      if (std::strcmp(p->name, q->name) <= 0) continue;
      std::swap(p->name, q->name);
      std::swap(p->page, q->page);
      std::swap(p->helpNumber, q->helpNumber);
    }
  }
}
