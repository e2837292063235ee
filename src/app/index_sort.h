#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/topic_entries.h"

// The order in which the index's exchange sort leaves the topic index's
// names: for each entry P and each later entry Q, P and Q are exchanged
// when P's name compares greater (strcmp). Returns, for each place of the
// sorted list, the place of the name that ends up there (its topic's number
// less one). The result is the exchange sort's exactly, the order of equal
// names included, in O(n log n).
std::vector<uint32_t> IndexSortOrder(const TopicNames& names);

// True (the default): a long list is sorted in parts at once, all but one
// of them beside the main thread where the program can have threads. Tests
// set it false to compare with the sort in one piece.
extern bool indexSortSplits;
