#pragma once

#include <cstdint>

#include "app/topic_entries.h"

// The identifiers of the topics and the check of each topic against the
// ones before it: an identifier or a help number that an earlier topic has
// is warned about, and a repeated identifier's topics are counted (the
// page makes each id unique with them).

// The identifier of a name: every byte that is not an ASCII letter, digit
// or underscore becomes an underscore, so the include file always compiles.
// Returns true when a byte other than a blank had to change (blanks
// becoming underscores is the rule); *hash gets the identifier's hash.
bool IdentifierOf(const char* name, char* identifier, uint64_t* hash);

// Starts fetching the table's slot for the hash from memory.
void IdentifierSlotPrefetch(uint64_t hash);

// Warns about an identifier or a help number that an earlier topic has;
// counts the topics with the identifier into entry (topic number topic, on
// line line). False when no memory is left for the tables.
bool CheckRepeats(const char* identifier, uint64_t hash, TopicEntry* entry, uint32_t topic,
                  uint64_t line);

// The tables emptied and their memory given back (at the end of the scan,
// before the index is sorted).
void RepeatsForget();
