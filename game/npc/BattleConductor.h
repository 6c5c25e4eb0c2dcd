#pragma once
// The one object that knows every instance taking part in fights: each NPC and each player
// character registers as an individual at birth and leaves at removal. NPC code asks it who is
// around (allies near a point, the targets of a spawn group), and level logic which NPC to
// take away when a fight must be thinned out. Its pacing (intensity, stimuli, squads,
// engagement records) belongs to the Parts that build them; `intensity` is read by the speeds.
//
//   BattleConductor& conductor = BattleConductor::Get();
//   conductor.AddIndividual(npc);                                // birth
//   if (conductor.IsAllyNear(npc, point, 300.0f)) ...
//   zyn::Instance* gone = conductor.FindNpcToDespawn(-1, 10.0f, false, false);
//
// The listed handles are in no order, may be zero or stale; every query skips such entries.

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "game/physics/effects/BattleStimulus.h"

namespace zyn {
class Instance;
}

class NpcComponent;

class BattleConductor {
 public:
  static constexpr uint32_t kMaxIndividuals = 255;
  static constexpr uint32_t kMaxSquads = 32;

  /// The one conductor (built on first use, alive for the whole run).
  static BattleConductor& Get();
  virtual ~BattleConductor() = default;

  /// Forgets every individual and squad and the intensity (a level's start, and tests).
  void Reset();

  /// Appends the instance's handle (nothing for null; a full list takes nothing).
  void AddIndividual(zyn::Instance* instance);
  /// Removes the instance's entry, dropping the zero and stale entries met before it (all
  /// of them when it is not listed); the last entry moves into each freed place.
  void RemoveIndividual(zyn::Instance* instance);
  uint32_t GetNumIndividuals() const { return individualCount_; }
  /// The individuals that pass the filters: NPCs of the spawn group (negative: any), not
  /// despawning, despawnable, not flagged to be left out and not dead, each test only when
  /// asked; other instances unless only NPCs are asked, or a spawn group above 0, or (when
  /// only despawnable ones are asked) their object's first state bit is set. Without a group
  /// and the first three filters, the stored count.
  int32_t GetNumIndividuals(int32_t spawnGroup, bool npcsOnly, bool skipDespawning, bool despawnableOnly,
                            bool skipFlagged, bool skipDead) const;
  /// Sends the named event to every live individual (with `point`, only to those strictly
  /// within `radius` of it).
  void SendEventToIndividuals(const char* eventName, const zyn::Vector3* point, float radius) const;
  /// Passes the stimulus to every individual with a live NPC component, in list order; an
  /// alarm (kind 2) with a source also starts the alarm time. The record is shared: a listener
  /// may change its kind for those after it.
  void BroadcastStimulus(zyn::BattleStimulus stimulus);
  /// The instance of entry i, or null (stale, zero, or i not below the count).
  zyn::Instance* GetIndividualAt(uint32_t i) const;
  /// Lists a squad's object (nothing for null; a full list takes nothing).
  void AddSquad(zyn::Instance* squadObject);
  uint32_t SquadCount() const { return squadCount_; }
  /// The squad object of entry i, or null (stale, or i not below the count).
  zyn::Instance* GetSquadInstanceAt(uint32_t i) const;
  /// The handle of entry i as listed (possibly zero or stale); {0, 0} past the count.
  zyn::InstanceHandle IndividualHandleAt(uint32_t i) const {
    return i < individualCount_ ? individuals_[i] : zyn::InstanceHandle{0, 0};
  }

  /// The NPC to take away: among NPCs of the group (or, with `excludeGroup`, not of it; any
  /// group for a negative one) not already leaving, old enough (a negative age: any), and
  /// despawnable when asked: one beyond its draw distance first, then the one farthest from
  /// the nearest camera. Null for none.
  zyn::Instance* FindNpcToDespawn(int32_t group, float minAgeSeconds, bool despawnableOnly, bool excludeGroup) const;
  /// Whether a live individual friendly to the instance (not itself) lies strictly within
  /// `radius` of the point, the height difference counted double.
  bool IsAllyNear(const zyn::Instance* instance, const zyn::Vector3& point, float radius) const;
  /// The NPC senses the targets of every NPC of its spawn group and alliance (itself too);
  /// nothing without a spawn group.
  void ShareGroupTargets(NpcComponent& npc) const;

  float intensity = 0.0f;  ///< battle intensity, 0 when calm
  /// Degrees either side of square to a threat that a cover search counts as its side zone.
  float flankAngleDegrees = kDefaultFlankAngleDegrees;
  static constexpr float kDefaultFlankAngleDegrees = 45.0f;
  /// How NPCs with no shooter of their own take suppression: 0 from a shooter their senses
  /// find, 1 from their target.
  uint32_t suppressionMode = 0;
  uint32_t nextAssaultTime = 0;  ///< game milliseconds from which an NPC may enter assault mode
  uint32_t alarmUntil = 0;       ///< game milliseconds until which an alarm holds new targets back

 private:
  zyn::InstanceHandle squads_[kMaxSquads] = {};
  zyn::InstanceHandle individuals_[kMaxIndividuals] = {};
  uint8_t squadCount_ = 0;
  uint8_t individualCount_ = 0;
};

/// The squared distance from the point to the camera of the nearest view into `out`; false
/// without a view.
bool NearestCameraDistanceSquared(const zyn::Vector3& position, float* out);
