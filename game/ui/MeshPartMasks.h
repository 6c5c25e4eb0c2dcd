#pragma once
// The 64-bit part mask of an instance's mesh: bit n hides mesh group n + 1. The drawable takes
// the mask from the mesh at its next draw. MenuInstanceDrawMasks over these is the game's
// instance draw masks. The setters that take targets change a group's members with it: the
// members come from the instance's object record through InstanceMemberLists (the least one
// knows no members, so each instance changes alone).
//
//   SetMeshPartBit(*banner, 3, false);   // group 4 hidden on the banner and its members
//   ClearMeshMaskAll(*banner);           // every group shown

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/ui/InstanceDrawMasks.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kMeshPartBits = 64;
/// Objects whose instances lead a group: a leader changes its first member list with it, a
/// holder its second; a composite (answering the composite query) its handle list.
inline constexpr uint32_t kMaskGroupLeaderObject = 34;
inline constexpr uint32_t kMaskGroupHolderObject = 30;
inline constexpr uint32_t kMaskCompositeObject = 2;
/// The most members changed with one instance.
inline constexpr uint32_t kMaxMaskMembers = 64;

/// The members of an instance's group as its object record lists them.
class InstanceMemberLists {
 public:
  virtual ~InstanceMemberLists() = default;
  /// Writes up to `capacity` live instances of member list 0 or 1 of the instance's object
  /// record into `out`; the count written.
  virtual uint32_t MemberList(Instance& instance, uint32_t list, Instance** out, uint32_t capacity) = 0;
  /// For a composite whose object record carries the composite tag: writes the live
  /// instances of its handle list and answers true; false when its record has none.
  virtual bool CompositeMembers(Instance& instance, Instance** out, uint32_t capacity, uint32_t* count) = 0;
};

class LeastInstanceMemberLists final : public InstanceMemberLists {
 public:
  uint32_t MemberList(Instance&, uint32_t, Instance**, uint32_t) override { return 0; }
  bool CompositeMembers(Instance&, Instance**, uint32_t, uint32_t* count) override {
    *count = 0;
    return false;
  }
};

ServiceSlot<InstanceMemberLists>& InstanceMemberListsSlot();

/// Sets (clear false) or clears bit `bit` (0-63) of the part mask of the instance's own mesh;
/// nothing for other bits or an instance without a mesh.
void SetOwnMeshPartBit(Instance& instance, uint32_t bit, bool clear);
/// SetOwnMeshPartBit on the targets: a leader's first list, a holder's second; then a
/// composite's handle list without the composite itself, or else the instance itself.
void SetMeshPartBit(Instance& instance, uint32_t bit, bool clear);
/// The part masks of the targets become 0x00000000FFFFFFFF (ClearMeshMaskAll: 0): a leader
/// and its first list, a holder's second list without the holder, any other instance alone.
void SetMeshMaskAll(Instance& instance);
void ClearMeshMaskAll(Instance& instance);
/// The part mask becomes 0x00000000FFFFFFFF: the first 32 groups hidden.
void SetMeshPartMaskLow(Instance& instance);
/// The part mask becomes 0: every group shown.
void ClearMeshPartMask(Instance& instance);
/// The mesh's part mask (0 without a mesh).
uint64_t GetMeshPartMask(const Instance& instance);
/// The instance's own mesh takes the part mask; nothing without a mesh.
void SetMeshPartMask(Instance& instance, uint64_t mask);
/// A holder with a held instance stands for its first one (its second member list); any
/// other instance for itself.
Instance& FirstHeldOrSelf(Instance& instance);

class MenuInstanceDrawMasks final : public InstanceDrawMasks {
 public:
  void SetBit(Instance& instance, uint32_t bit, bool clear) override { SetMeshPartBit(instance, bit, clear); }
};

/// The one the instance draw masks' slot holds.
MenuInstanceDrawMasks& GetMenuInstanceDrawMasks();

}  // namespace zyn
