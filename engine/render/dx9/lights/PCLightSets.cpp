/*
 * Interns light sets, so equal lists of records share one LightSet that can be compared by
 * address. Intern brings the records into a fixed order, hashes their addresses to pick a chain,
 * and searches it before building a new set in the arena. Clear only drops the chain heads and
 * frees no memory.
 */
#include "engine/render/dx9/lights/PCLightSets.h"

#include <algorithm>
#include <functional>

#include "engine/core/Ptr32.h"
#include "engine/core/hash/Lookup2Hash.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"

namespace zyn {

namespace {

constexpr uint32_t kChainMask = kLightSetChains - 1;
constexpr uint32_t kHashSeed = 0;

/// The shared set of no lights.
LightSet gEmptySet{nullptr, 0, 0};

/// Selection sort by address, as the sets compare and hash the records in that order.
void SortByAddress(LightFrameRecord** records, uint32_t count) {
  for (uint32_t i = 0; i + 1 < count; ++i) {
    uint32_t lowest = i;
    for (uint32_t j = i + 1; j < count; ++j) {
      if (std::less<const LightFrameRecord*>()(records[j], records[lowest])) lowest = j;
    }
    std::swap(records[i], records[lowest]);
  }
}

bool SameSet(const LightSet& set, LightFrameRecord* const* records, uint32_t count, uint8_t flags) {
  return set.count == count && set.flags == flags && std::equal(records, records + count, set.Records());
}

}  // namespace

const LightSet* PCLightSets::Intern(LightFrameRecord* const* records, uint32_t count, uint32_t flavour, uint8_t flags,
                                    LinearArena& arena) {
  if (count == 0 || flavour >= kLightSetFlavours) return &gEmptySet;
  // Cuts in the caller's order, before any sorting, so the first lights given are the ones kept.
  count = std::min(count, kMaxLightSetLights);
  LightFrameRecord* kept[kMaxLightSetLights];
  std::copy(records, records + count, kept);
  if ((flags & kLightSetKeepOrder) == 0) SortByAddress(kept, count);
  // The hash runs over the records' 32-bit address words: frame memory lies low.
  uint32_t words[kMaxLightSetLights];
  for (uint32_t i = 0; i < count; ++i) {
    // Marked even when an existing set is found below; PCLightSetBinder reads it to tell shadowed
    // lights from plain ones.
    kept[i]->usedByLightSet = true;
    words[i] = Ptr32<LightFrameRecord>(kept[i]).Word();
  }
  LightSet*& chain = chains_[flavour][Lookup2Hash(words, sizeof(uint32_t) * count, kHashSeed) & kChainMask];
  for (LightSet* set = chain; set != nullptr; set = set->next) {
    // The flags are not part of the hash, so sets with the same records but other flags share this
    // chain and are told apart here.
    if (SameSet(*set, kept, count, flags)) return set;
  }
  auto* set = static_cast<LightSet*>(TakeArenaBytes(arena, LightSet::BytesFor(count)));
  // Without memory the chain stays unchanged and the caller gets null, which
  // PCLightSetBinder::Apply ignores.
  if (set == nullptr) return nullptr;
  set->next = chain;
  set->count = static_cast<uint8_t>(count);
  set->flags = flags;
  std::copy(kept, kept + count, set->Records());
  chain = set;
  ++count_;
  return set;
}

void PCLightSets::Clear() {
  for (auto& table : chains_) std::fill(std::begin(table), std::end(table), nullptr);
  count_ = 0;
}

}  // namespace zyn
