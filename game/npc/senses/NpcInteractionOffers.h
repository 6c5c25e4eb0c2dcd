#pragma once
// The interaction records that objects offer NPCs, as the interact components and the object
// data keep them: by the NPC's class (its definition's battle-conductor class) and an
// interaction kind. The NPC's sense filter, its goals and its search for usable objects read
// them. The service reads the object's interact component, and the object's family for an
// object without one.
//
//   NpcInteractionOffer offer;
//   if (GetNpcInteractionOffers().Find(object, classId, kind, &offer) && offer.free) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;

/// Interaction kinds the NPC code names.
inline constexpr int32_t kNpcTurretInteraction = 2;
inline constexpr int32_t kNpcFollowInteraction = 20;
inline constexpr int32_t kNpcAttackInteraction = 21;
inline constexpr int32_t kNpcPickupInteraction = 22;
/// The kinds a squad member falls back to when an object offers none of its class.
inline constexpr int32_t kNpcSquadInteractions[] = {150, 151};

/// One condition of a record: the NPC's instance variable and the value it must have.
struct NpcUseCondition {
  /// The conditions an offer carries; a record with more is not offered (a use whose
  /// conditions cannot all be tested is not taken).
  static constexpr uint32_t kMaxPerOffer = 4;
  const char* variable = nullptr;
  int32_t expected = 0;
};

/// What one interaction record offers (a runtime answer; the record stays the object's).
struct NpcInteractionOffer {
  /// A use of it is given up for a hostile target unless its priority is above half the NPC's
  /// interaction limit.
  static constexpr uint8_t kYieldsToHostile = 1u << 2;
  /// A use of it is not kept on high alert.
  static constexpr uint8_t kNotOnHighAlert = 1u << 3;
  /// How its priority is read: the NPC's interaction limit, the record's own value, else half
  /// the limit.
  static constexpr uint8_t kPriorityFromLimit = 2;
  static constexpr uint8_t kOwnPriority = 3;

  int32_t kind = 0;
  int32_t alliance = 0;      ///< an attackable object's alliance
  bool free = false;         ///< no user holds it
  bool slotTaken = false;    ///< another user holds the slot it has for the NPC's class
  uint32_t counts[2] = {1, 1};  ///< the users the record's first and second count positions ask for
  float minDistance = 0.0f;  ///< a turret's target band
  float maxDistance = 0.0f;
  float nearDistance = 0.0f;  ///< the use distances and the margin around them
  float farDistance = 0.0f;
  float margin = 0.0f;
  NpcUseCondition conditions[NpcUseCondition::kMaxPerOffer] = {};
  uint32_t conditionCount = 0;
  const char* variable = nullptr;  ///< the variable the record names; null: none
  int32_t state = 0;       ///< the use state the record stands in
  uint32_t userCount = 0;  ///< the users that hold it now
  uint8_t flags = 0;
  uint8_t priorityMode = 0;
  int16_t priority = 0;  ///< its own priority, read in `kOwnPriority` mode
  int32_t classId = 0;       ///< the class it was found for
  int32_t recordIndex = -1;  ///< its place among the interact component's records; -1: the family's

  /// The use states of a follow interaction: taken by its user, and full.
  static constexpr int32_t kStateTaken = 2;
  static constexpr int32_t kStateFull = 3;
  /// Whether the record counts as full for an NPC whose interaction limit is `countLimit`:
  /// taken, or full with at least that many users.
  bool CountsAsFull(int32_t countLimit) const {
    return state == kStateTaken || (state == kStateFull && static_cast<int64_t>(userCount) >= countLimit);
  }
};

class NpcInteractionOffers {
 public:
  virtual ~NpcInteractionOffers() = default;
  /// The first record of `kind` (0: any) that the object offers to the class, from its
  /// interact component, else its object interaction; false when it offers none.
  virtual bool Find(const zyn::Instance& object, int32_t classId, int32_t kind, NpcInteractionOffer* out) = 0;
  /// Whether the record's slot and use limits let `users` more users take it now.
  virtual bool AllowsUsers(const zyn::Instance& object, const NpcInteractionOffer& offer, uint32_t users,
                           const zyn::Instance& npc) = 0;
  /// The NPC's own acceptance of the object for a use of `kind`.
  virtual bool AcceptsObject(const NpcComponent& npc, const zyn::Instance& object, int32_t kind) = 0;
  /// Whether the object is free and owned by no one (a pickup).
  virtual bool IsFreeAndUnowned(const zyn::Instance& object) = 0;
};

/// The offers of the objects' interact components (their records of the class, users and use
/// entries), and of their families for objects without one.
class InteractComponentOffers final : public NpcInteractionOffers {
 public:
  bool Find(const zyn::Instance& object, int32_t classId, int32_t kind, NpcInteractionOffer* out) override;
  bool AllowsUsers(const zyn::Instance& object, const NpcInteractionOffer& offer, uint32_t users,
                   const zyn::Instance& npc) override;
  bool AcceptsObject(const NpcComponent& npc, const zyn::Instance& object, int32_t kind) override;
  bool IsFreeAndUnowned(const zyn::Instance& object) override;
};

zyn::ServiceSlot<NpcInteractionOffers>& NpcInteractionOffersSlot();
inline NpcInteractionOffers& GetNpcInteractionOffers() { return NpcInteractionOffersSlot().Get(); }
