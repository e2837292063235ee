#include "app/index_sort.h"

#include <algorithm>
#include <cstring>

#include "platform/large_blocks.h"
#include "platform/side_work.h"

// How the exchange sort treats equal names. Take the names v and the list
// of the names that are not greater than v, in their original order; names
// greater than v never come into it. A pass of the exchange sort carries
// the current name along and exchanges it with every later name strictly
// smaller than it. Only the first copy of v in what is left of the list can
// be carried, and it is carried to the first smaller name after it, that is
// past the copies of v that directly follow it. Working this through, the
// copies of v leave the sort in the order of a queue filled from the
// original list: a copy of v joins the back of the queue, and each smaller
// name after the first copy moves the queue's front to its back. The queue
// at the end is the order of the copies in the sorted list. So the order
// depends on where the smaller names stand, not on their values, and on
// nothing larger.

bool indexSortSplits = true;

namespace {

// From this many names on, the sort is split in SPLIT_PARTS parts
// (SortSplit), as many as the side work can take beside the caller's.
constexpr size_t SPLIT_FROM = size_t{1} << 16;
constexpr size_t SPLIT_PARTS = 1 + SIDE_WORK_MAX;

// Counts over positions 0..size-1, with prefix sums and the search for the
// position of the k-th counted element.
class Fenwick {
 public:
  explicit Fenwick(size_t size) : tree_(size + 1, 0) {}

  void Add(size_t position, int delta) {
    for (size_t i = position + 1; i < tree_.size(); i += i & (0 - i)) tree_[i] += delta;
  }

  // Counted elements at positions below position.
  uint32_t CountBelow(size_t position) const {
    uint32_t count = 0;
    for (size_t i = position; i > 0; i -= i & (0 - i)) count += static_cast<uint32_t>(tree_[i]);
    return count;
  }

  // The position of the counted element of rank k (from 0).
  size_t Select(uint32_t k) const {
    size_t position = 0;
    size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (position + step < tree_.size() && static_cast<uint32_t>(tree_[position + step]) <= k) {
        position += step;
        k -= static_cast<uint32_t>(tree_[position]);
      }
    }
    return position;
  }

 private:
  std::vector<int32_t> tree_;
};

// A set of places 0..size-1, one bit each, that counts the places in it
// below a given one. A Fenwick tree counts the bits of each word of 64, so
// that it is 64 times smaller than one over the places and stays in the
// processor's cache.
class PlaceSet {
 public:
  explicit PlaceSet(size_t size) : bits_((size + 63) / 64, 0), words_(bits_.size()) {}

  void Insert(size_t place) {
    bits_[place / 64] |= uint64_t{1} << (place % 64);
    words_.Add(place / 64, 1);
  }

  // Places in the set below place (which is below size).
  uint32_t CountBelow(size_t place) const {
    const uint64_t below = bits_[place / 64] & ((uint64_t{1} << (place % 64)) - 1);
    return words_.CountBelow(place / 64) + static_cast<uint32_t>(__builtin_popcountll(below));
  }

 private:
  std::vector<uint64_t> bits_;
  Fenwick words_;
};

// The final order of one group of equal names. copies are their original
// indices in ascending order; rotations[t] is the number of smaller names
// between copy t and copy t + 1 (after the last copy: to the end). Runs the
// queue backwards: from the final queue, each rotation is undone, and each
// join takes back the element just before the front, which tells its place.
std::vector<uint32_t> GroupOrder(const uint32_t* copies, const std::vector<uint32_t>& rotations) {
  const size_t k = rotations.size();
  std::vector<uint32_t> order(k);
  Fenwick remaining(k);
  for (size_t slot = 0; slot < k; ++slot) remaining.Add(slot, 1);
  uint32_t front = 0;  // rank of the front among the remaining places
  for (size_t t = k; t-- > 0;) {
    const auto size = static_cast<uint32_t>(t + 1);
    front = static_cast<uint32_t>((front + size - rotations[t] % size) % size);
    const uint32_t joined = (front + size - 1) % size;
    const size_t slot = remaining.Select(joined);
    order[slot] = copies[t];
    remaining.Add(slot, -1);
    if (joined < front) --front;
  }
  return order;
}

// The names in strcmp order, equal names in their original order, sorted
// eight bytes at a time: all names by their first eight bytes taken as one
// number, then each run of names whose eight bytes agree (and go on) by
// the next eight, and so on. Each sort works on a compact array, and each
// name's bytes are read once per eight of them. A key takes twelve bytes
// (packed: a million names take two tables of them at once); whether a name
// equals the one in front of it is kept beside the keys, a byte each.
#pragma pack(push, 4)
struct ChunkKey {
  uint64_t chunk;  // eight bytes of the name from some offset, big-endian, zero after the NUL
  uint32_t index;
};
#pragma pack(pop)
static_assert(sizeof(ChunkKey) == 12, "a key in twelve bytes");

uint64_t ChunkOf(const char* name, size_t offset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(name) + offset;
  uint64_t chunk = 0;
  bool ended = false;
  for (int b = 0; b < 8; ++b) {
    const unsigned char c = ended ? 0 : bytes[b];  // nothing past the NUL is read
    ended = c == 0;
    chunk = chunk << 8 | c;
  }
  return chunk;
}

// Sorts keys by chunk, keys of equal chunks in the order they come in
// (which is the order of their indices): a radix sort, one byte of the
// chunk at a time from the last, that skips the bytes every key shares.
// scratch has room for the keys.
void SortByChunk(ChunkKey* begin, ChunkKey* end, ChunkKey* scratch) {
  const auto n = static_cast<size_t>(end - begin);
  const auto compareSort = [&] {
    std::sort(begin, end, [](const ChunkKey& a, const ChunkKey& b) {
      return a.chunk != b.chunk ? a.chunk < b.chunk : a.index < b.index;
    });
  };
  if (n < 64) return compareSort();
  std::vector<uint32_t> counts(8 * 256, 0);
  for (const ChunkKey* key = begin; key != end; ++key) {
    for (int b = 0; b < 8; ++b) ++counts[b * 256 + (key->chunk >> (8 * b) & 0xFF)];
  }
  // Where most bytes differ (names of random letters), comparing is faster
  // than a pass for each byte.
  int passes = 0;
  for (int b = 0; b < 8; ++b) passes += counts[b * 256 + (begin->chunk >> (8 * b) & 0xFF)] != n;
  if (passes > 4) return compareSort();
  ChunkKey* from = begin;
  ChunkKey* to = scratch;
  for (int b = 0; b < 8; ++b) {
    uint32_t* count = &counts[b * 256];
    if (count[begin->chunk >> (8 * b) & 0xFF] == n) continue;  // every key has this byte
    uint32_t at = 0;
    for (int c = 0; c < 256; ++c) {
      const uint32_t keys = count[c];
      count[c] = at;
      at += keys;
    }
    for (const ChunkKey* key = from; key != from + n; ++key) {
      to[count[key->chunk >> (8 * b) & 0xFF]++] = *key;
    }
    std::swap(from, to);
  }
  if (from != begin) std::copy(from, from + n, begin);
}

// How many keys ahead a name is fetched from memory: a key takes a few
// dozen steps, and a fetch from memory some hundreds.
constexpr ptrdiff_t AHEAD = 32;

// Sorts the keys from begin to end by their names from offset on; equal[k]
// becomes 1 for the key that ends at begin + k when its name equals the
// one in front of it.
void SortFrom(const TopicNames& names, ChunkKey* begin, ChunkKey* end, size_t offset,
              ChunkKey* scratch, uint8_t* equal) {
  SortByChunk(begin, end, scratch);
  for (ChunkKey* run = begin; run != end;) {
    ChunkKey* runEnd = run + 1;
    while (runEnd != end && runEnd->chunk == run->chunk) ++runEnd;
    if (runEnd - run > 1) {
      if ((run->chunk & 0xFF) != 0) {
        // A chunk whose last byte is not zero holds no NUL: the names go on.
        // They lie anywhere in memory, so each is fetched some keys ahead,
        // and its entry, which points to it, some keys before that.
        for (ChunkKey* key = run; key != runEnd; ++key) {
          if (runEnd - key > 2 * AHEAD) __builtin_prefetch(TopicEntryOf(key[2 * AHEAD].index + 1));
          if (runEnd - key > AHEAD) {
            // The eight bytes may begin in one cache line and end in the next.
            const char* ahead = names[key[AHEAD].index] + offset + 8;
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 7);
          }
          key->chunk = ChunkOf(names[key->index], offset + 8);
        }
        SortFrom(names, run, runEnd, offset + 8, scratch, equal + (run - begin));
      } else {
        // The names have ended, and they are equal.
        for (ChunkKey* key = run + 1; key != runEnd; ++key) equal[key - begin] = 1;
      }
    }
    run = runEnd;
  }
}

// One part of a split sort (SortSplit), for the side work.
struct Share {
  const TopicNames* names;
  ChunkKey* begin;
  ChunkKey* end;
  ChunkKey* scratch;
  uint8_t* equal;
};

void ShareSort(void* share) {
  const auto* s = static_cast<const Share*>(share);
  SortFrom(*s->names, s->begin, s->end, 0, s->scratch, s->equal);
}

// SortFrom of every key, split in parts where there are many: the keys go
// into buckets by the first byte of their chunks that not all of them
// share, in the order they come, and the buckets are cut into SPLIT_PARTS
// parts of about the same size; the side work sorts the parts after the
// first while the caller sorts the first. Sorting each bucket alone sorts
// them all, since keys that agree in their chunk lie in one bucket.
// Returns where the sorted keys are: keys or scratch.
ChunkKey* SortSplit(const TopicNames& names, ChunkKey* keys, ChunkKey* scratch, uint8_t* equal) {
  const size_t n = names.size();
  uint64_t differ = 0;
  if (indexSortSplits && n >= SPLIT_FROM) {
    for (size_t i = 1; i < n; ++i) differ |= keys[i].chunk ^ keys[0].chunk;
  }
  if (differ == 0) {
    SortFrom(names, keys, keys + n, 0, scratch, equal);
    return keys;
  }
  // The byte that holds the highest bit in which two chunks differ: every
  // byte above it is the same in all.
  const int shift = (63 - __builtin_clzll(differ)) / 8 * 8;
  // at[c]: the keys whose byte is below c.
  std::vector<size_t> at(257, 0);
  for (size_t i = 0; i < n; ++i) ++at[(keys[i].chunk >> shift & 0xFF) + 1];
  for (size_t c = 1; c <= 256; ++c) at[c] += at[c - 1];
  // Where part p ends: the bucket boundary nearest p / SPLIT_PARTS of the
  // keys (parts may be empty where one bucket is large).
  size_t ends[SPLIT_PARTS];
  for (size_t p = 0; p < SPLIT_PARTS; ++p) {
    const size_t goal = n * (p + 1) / SPLIT_PARTS;
    const auto from = [&](size_t place) { return place > goal ? place - goal : goal - place; };
    size_t end = n;
    for (size_t c = 0; c <= 256; ++c) {
      if (from(at[c]) < from(end)) end = at[c];
    }
    ends[p] = p > 0 && end < ends[p - 1] ? ends[p - 1] : end;
  }
  ends[SPLIT_PARTS - 1] = n;
  std::vector<size_t> next(at.begin(), at.end() - 1);
  for (size_t i = 0; i < n; ++i) scratch[next[keys[i].chunk >> shift & 0xFF]++] = keys[i];
  // The buckets now lie in scratch, and keys is theirs to sort with.
  Share shares[SPLIT_PARTS];
  bool beside[SPLIT_PARTS] = {};
  for (size_t p = 0; p < SPLIT_PARTS; ++p) {
    const size_t begin = p == 0 ? 0 : ends[p - 1];
    shares[p] = {&names, scratch + begin, scratch + ends[p], keys + begin, equal + begin};
    if (p > 0 && begin != ends[p]) beside[p] = SideWorkStart(ShareSort, &shares[p]);
  }
  ShareSort(&shares[0]);
  for (size_t p = 1; p < SPLIT_PARTS; ++p) {
    if (!beside[p]) ShareSort(&shares[p]);
  }
  SideWorkWait();
  return scratch;
}

// The sorted order; equal[s] is 1 when the name at place s equals the one
// in front of it. Returns whether any name does.
bool SortedOrder(const TopicNames& names, std::vector<uint32_t>* order,
                 TableArray<uint8_t>& equal) {
  const auto n = static_cast<uint32_t>(names.size());
  // The large tables in huge pages: the sort's passes scatter over them.
  // Scratch space that the sort does not use is never touched.
  TableArray<ChunkKey> keys(n);
  for (uint32_t i = 0; i < n; ++i) keys[i] = ChunkKey{ChunkOf(names[i], 0), i};
  TableArray<ChunkKey> scratch(n);
  const ChunkKey* sorted = SortSplit(names, keys.data(), scratch.data(), equal.data());
  // The table the keys did not end in goes before the order is made.
  (sorted == keys.data() ? scratch : keys).Free();
  order->resize(n);
  bool any = false;
  for (uint32_t s = 0; s < n; ++s) {
    (*order)[s] = sorted[s].index;
    any |= equal[s] != 0;
  }
  return any;
}

}  // namespace

std::vector<uint32_t> IndexSortOrder(const TopicNames& names) {
  const auto n = static_cast<uint32_t>(names.size());
  std::vector<uint32_t> order;
  TableArray<uint8_t> equal(n);
  if (!SortedOrder(names, &order, equal)) {
    return order;  // distinct names: the sorted order is the only one
  }

  // rank[i]: the place of name i's group in the sorted list (its first
  // index there, which is also the number of smaller names).
  // place[i]: its own place there.
  TableArray<uint32_t> rank(n), place(n);
  for (uint32_t s = 0; s < n; ++s) {
    rank[order[s]] = equal[s] ? rank[order[s - 1]] : s;
    place[order[s]] = s;
  }
  // smallerBefore[i]: smaller names in front of name i, those whose places
  // lie below its group's.
  TableArray<uint32_t> smallerBefore(n);
  PlaceSet seen(n);
  for (uint32_t i = 0; i < n; ++i) {
    smallerBefore[i] = seen.CountBelow(rank[i]);
    seen.Insert(place[i]);
  }

  std::vector<uint32_t> rotations;
  for (uint32_t s = 0; s < n;) {
    uint32_t end = s + 1;
    while (end < n && rank[order[end]] == s) ++end;
    const uint32_t k = end - s;
    if (k == 2) {
      // Two copies change places when an odd number of smaller names
      // follows the second: each moves the queue's front to its back.
      if ((s - smallerBefore[order[s + 1]]) % 2 == 1) std::swap(order[s], order[s + 1]);
    } else if (k > 2) {
      rotations.assign(k, 0);
      for (uint32_t t = 0; t < k; ++t) {
        const uint32_t upTo = t + 1 < k ? smallerBefore[order[s + t + 1]] : s;
        rotations[t] = upTo - smallerBefore[order[s + t]];
      }
      const std::vector<uint32_t> group = GroupOrder(&order[s], rotations);
      std::copy(group.begin(), group.end(), order.begin() + s);
    }
    s = end;
  }
  return order;
}
