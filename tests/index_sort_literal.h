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
      char name[sizeof p->name];
      std::memcpy(name, p->name, sizeof name);
      std::memcpy(p->name, q->name, sizeof name);
      std::memcpy(q->name, name, sizeof name);
      std::swap(p->page, q->page);
      std::swap(p->helpNumber, q->helpNumber);
    }
  }
}
