#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "platform/out_of_memory.h"

// Large blocks of memory for tables that grow with the help file: zeroed,
// and on Linux taken from the system in huge pages where it has them, so
// that filling a block costs a handful of page faults instead of one for
// every 4 KiB (the part of a block behind its last whole huge page in small
// pages, which take memory only where they are touched). One
// implementation per system (large_blocks_posix.cc, large_blocks_win.cc).

// A zeroed block of size bytes; null when no memory is left.
void* LargeBlockAllocate(size_t size);

// Gives back a block that LargeBlockAllocate returned for size bytes.
void LargeBlockFree(void* block, size_t size);

// Storage of size bytes, zeroed, for a table that may be large: a large
// block from the size of a huge page on (2 MiB), the C heap's below it;
// null when no memory is left. TableFree gives it back, told the same size.
constexpr size_t LARGE_TABLE_FROM = size_t{2} << 20;
inline void* TableAllocate(size_t size) {
  return size >= LARGE_TABLE_FROM ? LargeBlockAllocate(size) : std::calloc(1, size != 0 ? size : 1);
}
inline void TableFree(void* table, size_t size) {
  if (size >= LARGE_TABLE_FROM) {
    LargeBlockFree(table, size);
  } else {
    std::free(table);
  }
}

// A table of count elements of a trivial type, zeroed, from TableAllocate.
// It writes none of them itself: a page of it is taken from the system
// only when the table's user first touches it. When no
// memory is left, it ends the run as any allocation does (OutOfMemory).
template <typename T>
class TableArray {
  static_assert(std::is_trivial<T>::value, "zero bytes make a valid element");

 public:
  explicit TableArray(size_t count) : count_(count) {
    void* table = count <= SIZE_MAX / sizeof(T) ? TableAllocate(count * sizeof(T)) : nullptr;
    if (table == nullptr) OutOfMemory();
    data_ = static_cast<T*>(table);
  }
  ~TableArray() { Free(); }
  TableArray(const TableArray&) = delete;
  TableArray& operator=(const TableArray&) = delete;

  T* data() { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  // Gives the memory back before the table goes.
  void Free() {
    if (data_ != nullptr) TableFree(data_, count_ * sizeof(T));
    data_ = nullptr;
  }

 private:
  T* data_;
  size_t count_;
};
