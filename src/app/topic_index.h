#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/topic_entries.h"

// The topic index: one entry per "*B" line, numbered from 1 in the order of
// the help file.

// Records the topic that a "*B" line names and hands it to the run's output
// (which gives its page). A line shorter than 4 characters or without a
// comma records nothing; the output learns of it. Returns the topic's
// entry, null when the line names none.
const TopicEntry* TopicBegin(const char* line);

// The order of the index pages: for each place of the sorted index, the
// place in help-file order of the topic that comes there. It is the order
// of the exchange sort: for each entry P and each entry Q after it, P's and
// Q's contents are exchanged when P's name compares greater (strcmp). Equal
// names are never exchanged with each other, but one can pass the other
// when it is exchanged with a third entry, so the input order of equal
// names is not kept. Called once the help file has been read: the tables
// that checked each topic against the ones before it are given back first.
std::vector<uint32_t> TopicIndexOrder();

// The entry of topic number topic (from 1, in help-file order).
const TopicEntry* TopicIndexEntry(uint32_t topic);

// How many topics the index holds.
size_t TopicIndexCount();

// Frees every entry and empties the index.
void TopicIndexFree();
