#pragma once
// A set of the addresses of live things of one kind (collectable objects, struct-reference
// holders), so that a word from a script can be asked about without reading the memory it
// points at. Open addressing over one flat table (no allocation per entry): adding and
// dropping happen at every birth and death, so they must stay cheap.
//
//   LiveAddressSet live;
//   live.Add(object);  ...  if (live.Contains(word)) ...  live.Remove(object);

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

class LiveAddressSet {
 public:
  void Add(const void* address);
  void Remove(const void* address);
  bool Contains(const void* address) const;
  uint32_t Count() const { return count_; }

 private:
  uint32_t Home(uintptr_t key) const;
  void Grow();

  Array<uintptr_t> slots_;  // 0: empty; a power of two long
  uint32_t count_ = 0;
};

}  // namespace zyn
