#pragma once
// A crate that NPCs pick up and throw, a post they throw at and a pile that hands out things to
// throw, for the carry tests: the crate's carry interaction (one pickup and two throw
// animations, no points), the post's attack interaction and the pile's throwable-source
// interaction, all answered through a family that the test fills.
//
//   MakeCrateRecord();  family.carriable.insert(crate);

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "game/components/interact/InteractData.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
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

inline zyn::InteractionRecord gPileRecord;  // a throwable source

/// The pile hands out the listed ids (none: an empty list).
inline void MakePileRecord(const uint16_t* ids, uint32_t count) {
  gPileRecord = {};
  gPileRecord.id = zyn::kThrowableSourceInteractionId;
  auto& pile = reinterpret_cast<zyn::ThrowableSourceInteraction&>(gPileRecord);
  pile.sourceFlags = 1;
  pile.throwableCount = count;
  pile.throwables = ids;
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
    if (piles.count(&object) != 0 && (id == static_cast<int32_t>(zyn::kThrowableSourceInteractionId) || id == 0))
      return &gPileRecord;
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
  void Notify(zyn::Instance&, zyn::Instance*, int32_t code) override { notices.push_back(code); }
  void SetCooldown(zyn::Instance&, float seconds) override { cooldowns.push_back(seconds); }
  std::set<const zyn::Instance*> carriable;
  std::set<const zyn::Instance*> posts;  // offer the attack interaction
  std::set<const zyn::Instance*> piles;  // hand out things to throw
  int32_t reserved = 0, released = 0;
  bool grant = true;
  std::vector<float> cooldowns;
  std::vector<int32_t> notices;  // the codes objects were told of
};

}  // namespace test
