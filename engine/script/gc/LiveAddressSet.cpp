/*
 * Keeps a set of addresses in two forms: one bit each in leaf bitmaps for those InBitmap accepts,
 * and an open-addressed table, with 0 as the empty slot, for the rest. Leaves are allocated on
 * first use and kept until the destructor. Null, repeated adds and removals of absent addresses
 * leave count_, which covers both forms, unchanged.
 */
#include "engine/script/gc/LiveAddressSet.h"

namespace zyn {
namespace {

constexpr uint32_t kFirstSize = 256;
constexpr uint64_t kMixer = 0x9E3779B97F4A7C15ull;

}  // namespace

LiveAddressSet::~LiveAddressSet() {
  for (uint64_t* leaf : leaves_) delete[] leaf;
}

void LiveAddressSet::AddSlowly(const void* address) {
  const auto key = reinterpret_cast<uintptr_t>(address);
  if (key == 0) return;
  if (!InBitmap(key)) {
    AddHashed(key);
    return;
  }
  if (leaves_.IsEmpty()) leaves_.Resize(kLeaves, nullptr);
  uint64_t*& leaf = leaves_[LeafIndex(key)];
  if (leaf == nullptr) leaf = new uint64_t[kLeafWords]();
  uint64_t& word = leaf[WordIndex(key)];
  const uint64_t bit = uint64_t{1} << BitIndex(key);
  if ((word & bit) != 0) return;
  word |= bit;
  ++count_;
}

void LiveAddressSet::RemoveSlowly(const void* address) {
  const auto key = reinterpret_cast<uintptr_t>(address);
  if (key == 0 || count_ == 0) return;
  if (!InBitmap(key)) {
    RemoveHashed(key);
    return;
  }
  if (leaves_.IsEmpty()) return;
  uint64_t* leaf = leaves_[LeafIndex(key)];
  if (leaf == nullptr) return;
  uint64_t& word = leaf[WordIndex(key)];
  const uint64_t bit = uint64_t{1} << BitIndex(key);
  if ((word & bit) == 0) return;
  word &= ~bit;
  --count_;
}

// Masks the upper half of the 64-bit product; this needs a power-of-two table size, which starting
// at 256 and doubling gives.
uint32_t LiveAddressSet::Home(uintptr_t key) const {
  return static_cast<uint32_t>((static_cast<uint64_t>(key) * kMixer) >> 32) & (slots_.Count() - 1);
}

void LiveAddressSet::Grow() {
  Array<uintptr_t> old = std::move(slots_);
  slots_ = Array<uintptr_t>();
  slots_.Resize(old.Count() == 0 ? kFirstSize : old.Count() * 2, 0);
  // AddHashed counts each key again: with 10 bitmap addresses and 128 hashed ones, count_ goes
  // from 138 to 10 and back.
  count_ -= hashedCount_;
  hashedCount_ = 0;
  for (uintptr_t key : old)
    if (key != 0) AddHashed(key);
}

void LiveAddressSet::AddHashed(uintptr_t key) {
  // The 129th key doubles 256 slots to 512. The empty slots are what ends a probe for an absent
  // key.
  if ((hashedCount_ + 1) * 2 > slots_.Count()) Grow();  // at most half full
  const uint32_t mask = slots_.Count() - 1;
  for (uint32_t i = Home(key);; i = (i + 1) & mask) {
    if (slots_[i] == key) return;
    if (slots_[i] == 0) {
      slots_[i] = key;
      ++hashedCount_;
      ++count_;
      return;
    }
  }
}

bool LiveAddressSet::ContainsHashed(uintptr_t key) const {
  if (hashedCount_ == 0) return false;
  const uint32_t mask = slots_.Count() - 1;
  for (uint32_t i = Home(key);; i = (i + 1) & mask) {
    if (slots_[i] == key) return true;
    if (slots_[i] == 0) return false;
  }
}

void LiveAddressSet::RemoveHashed(uintptr_t key) {
  if (hashedCount_ == 0) return;
  const uint32_t mask = slots_.Count() - 1;
  uint32_t i = Home(key);
  while (slots_[i] != key) {
    if (slots_[i] == 0) return;
    i = (i + 1) & mask;
  }
  // Backward shift: later entries of the run move up so that no search stops early.
  for (uint32_t next = (i + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
    // With the hole at 10, an entry at 12 moves if its home is 10 but stays if it is 11. Across
    // the end of 256 slots, with the hole at 254 and the entry at 1, homes 255, 0 and 1 stay.
    const uint32_t home = Home(slots_[next]);
    // The entry at `next` may fill the hole at `i` when its home is not in (i, next].
    const bool between = i <= next ? (home > i && home <= next) : (home > i || home <= next);
    if (!between) {
      slots_[i] = slots_[next];
      i = next;
    }
  }
  slots_[i] = 0;
  --hashedCount_;
  --count_;
}

}  // namespace zyn
