#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/topic_entries.h"
#include "platform/large_blocks.h"

// The order in which the index's exchange sort leaves a list of names:
// for each entry P and each later entry Q, P and Q are exchanged when P's
// name compares greater (strcmp). Returns, for each place of the sorted
// list, the index of the name that ends up there. The result is the exchange
// sort's exactly, the order of equal names included, in O(n log n).
// Names is a list read by place, names.size() and names[i] (a
// NUL-terminated name): a table of pointers to the names, or the topic
// index's entries. The sort reads the names in no order, so a large list
// is best kept in huge pages.
template <typename Names>
std::vector<uint32_t> IndexSortOrder(const Names& names);
extern template std::vector<uint32_t> IndexSortOrder(const TableVector<const char*>& names);
extern template std::vector<uint32_t> IndexSortOrder(const TopicNames& names);

// True (the default): a long list is sorted in parts at once, all but one
// of them beside the main thread where the program can have threads. Tests
// set it false to compare with the sort in one piece.
extern bool indexSortSplits;
