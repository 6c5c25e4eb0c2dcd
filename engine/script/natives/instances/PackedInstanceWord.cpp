/*
 * Squeezes an instance's slot index and the low part of its unique id into 32 bits, and turns such
 * a word back into a pointer by comparing it with whatever the pool now holds in that slot.
 */
#include "engine/script/natives/instances/PackedInstanceWord.h"

#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

constexpr uint32_t kSlotBits = 12;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kIdMask = (1u << (32 - kSlotBits)) - 1;
static_assert(kInstanceSlotCount <= kSlotMask + 1, "every slot index fits the packed word");

}  // namespace

uint32_t PackInstanceWord(const Instance* instance) {
  if (instance == nullptr) return 0;
  return (instance->handle.slotIndex & kSlotMask) | ((instance->handle.uniqueId & kIdMask) << kSlotBits);
}

Instance* ResolveInstanceWord(uint32_t word) {
  if (word == 0) return nullptr;
  const uint32_t slot = word & kSlotMask;
  const uint32_t id = word >> kSlotBits;
  if (slot >= kInstanceSlotCount) return nullptr;
  const Instance* candidate = GetInstancePool().ItemAt(static_cast<uint16_t>(slot));
  // Only 20 id bits can be compared, so ids 5 and 1048581 look alike here; the full id for the
  // lookup comes from the candidate.
  if (candidate == nullptr || (candidate->handle.uniqueId & kIdMask) != id) return nullptr;
  return FindInstance(slot, candidate->handle.uniqueId);  // null unless the slot is in use
}

}  // namespace zyn
