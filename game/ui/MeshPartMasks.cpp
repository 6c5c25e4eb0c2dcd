/*
 * Reads and writes the 64-bit hidden-group mask that a mesh component stores as two 32-bit words.
 * Single-bit changes read the mask, alter one bit and write it back, while the whole-mask setters
 * overwrite it. Both kinds can spread to related instances, found through the member-list service,
 * but they choose their targets by different rules, so a change to one does not carry over to the
 * other.
 */
#include "game/ui/MeshPartMasks.h"

#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/uber/UberObjectFamilies.h"

namespace zyn {
namespace {

constexpr uint32_t kWordBits = 32;
/// The first 32 groups hidden.
constexpr uint64_t kLowGroupsMask = 0x00000000FFFFFFFFull;

void SetOwnMask(Instance& instance, uint64_t mask) {
  MeshComponent* mesh = MeshComponent::Of(&instance);
  if (mesh == nullptr) return;
  mesh->hiddenGroupsLowA = static_cast<uint32_t>(mask);
  mesh->hiddenGroupsHigh = static_cast<uint32_t>(mask >> kWordBits);
}

/// The mask setters' targets of an instance: its own (when it counts) and its members'.
uint32_t MaskTargets(Instance& instance, Instance** out) {
  InstanceMemberLists& lists = InstanceMemberListsSlot().Get();
  // A holder answers with its held instances only and is itself left out, so its own mask stays as
  // it was.
  if (IsInstanceOfObject(&instance, kMaskGroupHolderObject)) return lists.MemberList(instance, 1, out, kMaxMaskMembers);
  uint32_t count = 0;
  if (IsInstanceOfObject(&instance, kMaskGroupLeaderObject))
    count = lists.MemberList(instance, 0, out, kMaxMaskMembers - 1);
  // The leader goes last. Its list was limited to 63 entries, which keeps one of the 64 slots free
  // for it.
  out[count++] = &instance;
  return count;
}

void SetTargetsMask(Instance& instance, uint64_t mask) {
  Instance* targets[kMaxMaskMembers];
  const uint32_t count = MaskTargets(instance, targets);
  for (uint32_t i = 0; i < count; ++i) SetOwnMask(*targets[i], mask);
}

}  // namespace

ServiceSlot<InstanceMemberLists>& InstanceMemberListsSlot() {
  // The fallback is declared before the slot that refers to it, so it is built first and destroyed
  // last.
  static LeastInstanceMemberLists least;
  static ServiceSlot<InstanceMemberLists> slot(least);
  return slot;
}

uint64_t GetMeshPartMask(const Instance& instance) {
  const MeshComponent* mesh = MeshComponent::Of(&instance);
  // The high word is widened before the shift, as shifting a 32-bit value by 32 is undefined. High
  // 1 and low 2 give 0x0000000100000002.
  return mesh == nullptr ? 0 : (uint64_t{mesh->hiddenGroupsHigh} << kWordBits) | mesh->hiddenGroupsLowA;
}

void SetMeshPartMask(Instance& instance, uint64_t mask) { SetOwnMask(instance, mask); }

Instance& FirstHeldOrSelf(Instance& instance) {
  if (!IsInstanceOfObject(&instance, kMaskGroupHolderObject)) return instance;
  Instance* held = nullptr;
  return InstanceMemberListsSlot().Get().MemberList(instance, 1, &held, 1) != 0 && held != nullptr ? *held : instance;
}

void SetOwnMeshPartBit(Instance& instance, uint32_t bit, bool clear) {
  // A shift by 64 or more would be undefined, so such bits stop here. Bit 35 passes and ends up as
  // 0x8 in the high word.
  if (bit >= kMeshPartBits) return;
  const uint64_t mask = GetMeshPartMask(instance);
  const uint64_t flag = uint64_t{1} << bit;
  SetOwnMask(instance, clear ? (mask & ~flag) : (mask | flag));
}

void SetMeshPartBit(Instance& instance, uint32_t bit, bool clear) {
  InstanceMemberLists& lists = InstanceMemberListsSlot().Get();
  Instance* members[kMaxMaskMembers];
  uint32_t count = 0;
  if (IsInstanceOfObject(&instance, kMaskGroupLeaderObject))
    count = lists.MemberList(instance, 0, members, kMaxMaskMembers);
  else if (IsInstanceOfObject(&instance, kMaskGroupHolderObject))
    count = lists.MemberList(instance, 1, members, kMaxMaskMembers);
  // These members must be done before the composite query below, which reuses the same array.
  for (uint32_t i = 0; i < count; ++i) SetOwnMeshPartBit(*members[i], bit, clear);
  uint32_t composite = 0;
  if (IsInstanceOfObject(&instance, kMaskCompositeObject) && Instance::Query(&instance, kQueryIsUberComposite) != 0 &&
      lists.CompositeMembers(instance, members, kMaxMaskMembers, &composite)) {
    // The composite count comes back through a separate output, so the loop also stops at the
    // array's capacity.
    for (uint32_t i = 0; i < composite && i < kMaxMaskMembers; ++i) SetOwnMeshPartBit(*members[i], bit, clear);
    return;
  }
  // Reached by leaders and holders too, unless they took the composite path. A holder's own mesh
  // thus changes here, unlike in SetMeshMaskAll.
  SetOwnMeshPartBit(instance, bit, clear);
}

void SetMeshMaskAll(Instance& instance) { SetTargetsMask(instance, kLowGroupsMask); }

void ClearMeshMaskAll(Instance& instance) { SetTargetsMask(instance, 0); }

void SetMeshPartMaskLow(Instance& instance) { SetOwnMask(instance, kLowGroupsMask); }

void ClearMeshPartMask(Instance& instance) { SetOwnMask(instance, 0); }

MenuInstanceDrawMasks& GetMenuInstanceDrawMasks() {
  static MenuInstanceDrawMasks masks;
  return masks;
}

}  // namespace zyn
