#include "engine/fx/spawn/EffectSetEntries.h"

#include "engine/resource/DTPDataSection.h"
#include "engine/world/emitters/EffectSetRecord.h"

namespace zyn {

const uint8_t* FindEffectSetEntry(const EffectSetRecord& set, uint32_t arrayWord, int32_t index, uint32_t stride) {
  if (index < 0 || arrayWord == 0 || stride == 0) return nullptr;
  uint32_t size = 0;
  const auto* data = static_cast<const uint8_t*>(FindDTPData(set.dtpId, &size));
  if (data == nullptr) return nullptr;
  const auto begin = reinterpret_cast<uintptr_t>(data);
  const uintptr_t end = begin + size;
  const uint64_t at = static_cast<uint64_t>(arrayWord) + static_cast<uint64_t>(index) * stride;
  if (at < begin || at + stride > end) return nullptr;
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(at));
}

}  // namespace zyn
