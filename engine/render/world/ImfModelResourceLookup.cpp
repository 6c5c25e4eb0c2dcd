/*
 * Finds a level model entry by key and vets its raw bytes before handing out a typed pointer into
 * them. The lookup runs the check while the entry's verdict is still unchecked and stores the
 * result through the verdict pointer, so later lookups skip the check and do not log again. The
 * caller gets the entry's own bytes, not a copy.
 */
#include "engine/render/world/ImfModelResourceLookup.h"

#include <cstddef>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {
namespace {

// Bytes that precede the item array; they must lie inside the entry before the count can be read.
constexpr uint32_t kCollisionCountBytes = offsetof(ImfCollisionItems, items);

/// True when [address, address + bytes) lies inside the entry's own bytes.
bool InsideEntry(const ShaderLibDataEntry& data, uintptr_t address, uint64_t bytes) {
  const auto start = reinterpret_cast<uintptr_t>(data.bytes);
  // Subtracting from the size, not adding to the address, keeps a huge length from wrapping round:
  // in a 64-byte entry, 40 bytes at offset 32 fail because 32 are left.
  return address >= start && address - start <= data.size && bytes <= data.size - (address - start);
}

}  // namespace

const char* CheckImfModelResourceEntry(const ShaderLibDataEntry& data) {
  if (data.size < sizeof(ImfModelResourceEntry)) return "shorter than a model entry";
  if (reinterpret_cast<uintptr_t>(data.bytes) % alignof(ImfModelResourceEntry) != 0) return "misaligned";
  ImfModelResourceEntry entry;
  memcpy(&entry, data.bytes, sizeof(entry));
  // The loader wrote the render resource's address, or 0 for a model that is not loaded:
  // any other word would be followed as a model.
  const auto* model = static_cast<const RenderResource*>(entry.model.Get());
  if (model != nullptr && !IsLiveRenderResource(model)) return "its model word names no loaded render model";
  const uintptr_t collision = reinterpret_cast<uintptr_t>(entry.collision.Get());
  if (collision != 0) {
    if (collision % alignof(ImfCollisionItems) != 0 || !InsideEntry(data, collision, kCollisionCountBytes))
      return "its collision list lies outside the entry";
    uint32_t count;
    memcpy(&count, reinterpret_cast<const void*>(collision), sizeof(count));
    // The count is widened to 64 bits before the multiply, so a large count cannot wrap to a small
    // size that would pass.
    if (!InsideEntry(data, collision, kCollisionCountBytes + uint64_t{count} * sizeof(ImfCollisionItem)))
      return "its collision items run past the entry";
  }
  return nullptr;
}

const ImfModelResourceEntry* FindImfModelResourceEntry(uint32_t modelKey) {
  ShaderLibDataEntry data;
  if (!FindShaderLibDataEntry(modelKey, &data)) return nullptr;
  if (*data.verdict == ShaderLibSection::kDataUnchecked) {
    const char* fault = CheckImfModelResourceEntry(data);
    if (fault != nullptr) Log("[Render] model entry %u is not used: %s", modelKey, fault);
    *data.verdict = fault == nullptr ? ShaderLibSection::kDataSound : ShaderLibSection::kDataBroken;
  }
  if (*data.verdict != ShaderLibSection::kDataSound) return nullptr;
  return reinterpret_cast<const ImfModelResourceEntry*>(data.bytes);
}

}  // namespace zyn
