#pragma once
// A crate that NPCs pick up and throw and a post they throw at, for the carry tests: the crate's
// carry interaction (one pickup and two throw animations, no points) and the post's attack
// interaction, both answered through a family that the test fills.
//
//   MakeCrateRecord();  family.carriable.insert(crate);

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "game/components/interact/InteractData.h"
#include "game/npc/conduct/CarryInteraction.h"
#include "game/npc/interact/NpcFamilyInteractions.h"

namespace test {

inline constexpr int32_t kPickupRequest = 601, kThrowRequest = 602;
// Loaded data keeps 32-bit references: the lists live in the program's static data.
inline const int32_t gPickupAnimations[] = {kPickupRequest};
inline const int32_t gThrowAnimations[] = {kThrowRequest, kThrowRequest + 1};
inline zyn::InteractionRecord gCrateRecord;

inline zyn::InteractionRecord gPostRecord;  // a throw target's attack interaction

/// Where an attack interaction keeps its flag byte, and its bits the throw reads.
inline constexpr size_t kPostFlagsOffset = 0x20 - offsetof(zyn::InteractionRecord, rest);
inline constexpr uint8_t kPostTakesThrows = 0x4, kPostTriggersOnEnd = 0x8;

inline void MakePostRecord(uint8_t flags) {
  gPostRecord = {};
  gPostRecord.id = static_cast<uint32_t>(kAttackInteraction);
  gPostRecord.rest[kPostFlagsOffset] = flags;
}

inline zyn::CarryInteraction& Crate() { return *reinterpret_cast<zyn::CarryInteraction*>(&gCrateRecord); }

inline void MakeCrateRecord() {
  gCrateRecord = {};
  gCrateRecord.id = kCarryInteraction;
  zyn::CarryInteraction& c = Crate();
  c.pickupFlags = zyn::CarryInteraction::kRunToObject;
  c.pickupSearchRadius = 600.0f;
  c.pickupApproachMin = 20.0f;
  c.pickupReach = 120.0f;
  c.pickupFacingTolerance = 10.0f;
  c.throwApproachSpeed = 0.8f;
  c.throwReach = 800.0f;
  c.throwBandMin = 200.0f;
  c.throwBandMax = 700.0f;
  c.throwFacingTolerance = 10.0f;
  c.pickupAnimationCount = 1;
  c.pickupAnimations = gPickupAnimations;
  c.throwAnimationCount = 2;
  c.throwAnimations = gThrowAnimations;
}

// The crate answers through its family: its carry interaction, user slots always free.
class CrateFamily final : public NpcFamilyInteractions {
 public:
  const zyn::InteractionRecord* FindEntry(zyn::Instance& object, int32_t, int32_t id) override {
    if (posts.count(&object) != 0 && (id == kAttackInteraction || id == 0)) return &gPostRecord;
    return carriable.count(&object) != 0 && (id == kCarryInteraction || id == 0) ? &gCrateRecord : nullptr;
  }
  uint8_t Flag(zyn::Instance&, int32_t, int32_t) override { return 0; }
  bool IsUser(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return false; }
  uint32_t UserCount(zyn::Instance&, int32_t, int32_t, bool) override { return 0; }
  int32_t SlotOf(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return -1; }
  bool CanUse(zyn::Instance&, int32_t, int32_t, bool, const zyn::Instance&) override { return true; }
  bool Reserve(bool reserve, zyn::Instance&, int32_t, int32_t, int32_t, zyn::Instance&) override {
    (reserve ? reserved : released) += 1;
    return reserve && grant;
  }
  void Notify(zyn::Instance&, zyn::Instance*, int32_t) override {}
  void SetCooldown(zyn::Instance&, float seconds) override { cooldowns.push_back(seconds); }
  std::set<const zyn::Instance*> carriable;
  std::set<const zyn::Instance*> posts;  // offer the attack interaction
  int32_t reserved = 0, released = 0;
  bool grant = true;
  std::vector<float> cooldowns;
};

}  // namespace test
