#pragma once
// What the class table's character filters ask of the player and NPC code, which sits above
// the physics client: state-control properties and state-table entries, the player's held
// object, sensed target and seized enemy, an NPC's component, target, seized target and
// alliance, who holds an instance, and a character's body motion in the player force table.
// The least answers: no records, nothing set, no targets, every NPC active, alliances never
// allied or friendly, nobody holds anything, no character body motion.
//
//   const bool offensiveAllowed = zyn::GetCharacterContactQueries().PropertyBool(*npc, 547);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class CharacterContactQueries {
 public:
  virtual ~CharacterContactQueries() = default;
  /// A state-control property (546-552) of the player or an NPC.
  virtual bool PropertyBool(Instance& character, uint32_t property) = 0;
  /// An entry of the player's or NPC's state table (14, 51, 57) is set.
  virtual bool StateEntry(Instance& character, uint32_t entry) = 0;
  /// The player instance has a player record.
  virtual bool HasPlayerRecord(Instance& player) = 0;
  /// The player's held object, sensed target (sense 1) and seized enemy; null for none.
  virtual Instance* HeldObject(Instance& player) = 0;
  virtual Instance* SensedTarget(Instance& player) = 0;
  virtual Instance* SeizedEnemy(Instance& player) = 0;
  /// The NPC has an NPC component, and it is active.
  virtual bool HasNpcComponent(Instance& npc) = 0;
  virtual bool NpcActive(Instance& npc) = 0;
  /// The NPC's current target and seized target; null for none.
  virtual Instance* CurrentTarget(Instance& npc) = 0;
  virtual Instance* SeizedTarget(Instance& npc) = 0;
  /// The two NPCs are of the same alliance (equal alliance words, neither of kind 102 or 123).
  virtual bool SameAlliance(Instance& a, Instance& b) = 0;
  /// The instance that carries or wields the instance; null for none.
  virtual Instance* Holder(Instance& instance) = 0;
  /// The instance is carried in the inventory of an NPC of the given NPC's alliance.
  virtual bool CarriedByAlly(Instance& instance, Instance& npc) = 0;
  /// The two NPCs' alliances are friendly.
  virtual bool AlliancesFriendly(Instance& a, Instance& b) = 0;
  /// The striking NPC's data lets it hit friends (its flag bit 3).
  virtual bool HitsFriends(Instance& striker) = 0;
  /// The player's or NPC's body velocity in frame 1 of the player force table and its mass;
  /// false when the character has no body there.
  virtual bool CharacterBodyMotion(Instance& character, Vector3* velocity, float* mass) = 0;
};

class NoCharacterContactQueries final : public CharacterContactQueries {
 public:
  bool PropertyBool(Instance&, uint32_t) override { return false; }
  bool StateEntry(Instance&, uint32_t) override { return false; }
  bool HasPlayerRecord(Instance&) override { return false; }
  Instance* HeldObject(Instance&) override { return nullptr; }
  Instance* SensedTarget(Instance&) override { return nullptr; }
  Instance* SeizedEnemy(Instance&) override { return nullptr; }
  bool HasNpcComponent(Instance&) override { return false; }
  bool NpcActive(Instance&) override { return true; }
  Instance* CurrentTarget(Instance&) override { return nullptr; }
  Instance* SeizedTarget(Instance&) override { return nullptr; }
  bool SameAlliance(Instance&, Instance&) override { return false; }
  Instance* Holder(Instance&) override { return nullptr; }
  bool CarriedByAlly(Instance&, Instance&) override { return false; }
  bool AlliancesFriendly(Instance&, Instance&) override { return false; }
  bool HitsFriends(Instance&) override { return false; }
  bool CharacterBodyMotion(Instance&, Vector3*, float*) override { return false; }
};

ServiceSlot<CharacterContactQueries>& CharacterContactQueriesSlot();
inline CharacterContactQueries& GetCharacterContactQueries() { return CharacterContactQueriesSlot().Get(); }

/// State-control properties and state-table entries the filters read.
namespace character_state {
inline constexpr uint32_t kNoContact = 546;
inline constexpr uint32_t kTargetOnly = 547;
inline constexpr uint32_t kTargetOffensiveOnly = 548;
inline constexpr uint32_t kHitsTargetOfHolder = 549;
inline constexpr uint32_t kSeizing = 551;
inline constexpr uint32_t kIgnoresStatic = 552;
inline constexpr uint32_t kYieldsToPlayerEntry = 14;
inline constexpr uint32_t kNoCharacterContactEntry = 51;
inline constexpr uint32_t kNoStaticEntry = 57;
}  // namespace character_state

}  // namespace zyn
