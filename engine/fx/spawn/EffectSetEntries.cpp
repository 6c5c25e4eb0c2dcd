/*
 * Turns an index into an effect set's array into a pointer, after checking the entry's address
 * range against the set's loaded resource. Addresses are 32-bit words, and the sums are done in 64
 * bits so that a large index cannot wrap round into the resource.
 */
#include "engine/fx/spawn/EffectSetEntries.h"

#include <cstdint>

#include "engine/resource/DTPDataSection.h"
#include "engine/world/emitters/EffectSetRecord.h"

namespace zyn {

namespace {

constexpr uint64_t kEntryAlignment = 4;

}  // namespace

bool LiesInEffectSet(const EffectSetRecord& set, uint32_t word, uint64_t bytes) {
  uint32_t size = 0;
  const void* data = FindDTPData(set.dtpId, &size);
  if (data == nullptr || word == 0) return false;
  const auto begin = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data));
  // The end is exclusive: an entry may finish exactly where the resource does.
  return word >= begin && word + bytes <= begin + size;
}

const uint8_t* FindEffectSetEntry(const EffectSetRecord& set, uint32_t arrayWord, int32_t index, uint32_t stride) {
  if (index < 0 || stride == 0) return nullptr;
  // For example, array word 4096, index 2 and stride 12 give 4120, and the entry's bytes run up to
  // 4132.
  const uint64_t at = static_cast<uint64_t>(arrayWord) + static_cast<uint64_t>(index) * stride;
  // Entries are read as records of 32-bit words: a misaligned one is refused as well.
  if (at > UINT32_MAX || at % kEntryAlignment != 0 || !LiesInEffectSet(set, static_cast<uint32_t>(at), stride))
    return nullptr;
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(at));
}

}  // namespace zyn
