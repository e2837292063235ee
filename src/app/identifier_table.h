#pragma once

#include <cstdint>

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

// Warns about an identifier or a help number that an earlier topic has,
// for topic number topic (the topics are checked in their order), on line
// line. *repeat gets 1 for the first topic with the identifier, 2 for the
// next, and so on. False when no memory is left for the tables.
bool CheckRepeats(const char* identifier, uint64_t hash, uint32_t topic, int16_t helpNumber,
                  uint64_t line, uint32_t* repeat);

// The tables emptied and their memory given back (at the end of the scan,
// before the index is sorted).
void RepeatsForget();
