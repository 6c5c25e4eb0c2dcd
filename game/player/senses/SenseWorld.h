#pragma once
// What the player's senses ask of the subsystems above them: whether two alliances are
// friendly or hostile (the HUD's alliance table), the online refusals of a candidate (its
// protection time, a player not bound to or gated by its replicated player), the condition
// tests that read NPCs, AI, weapons, the combat record and the network, and the cover aim
// alignment. The least world applies the alliance rule without a table (one alliance is
// friendly to itself, two different non-zero alliances are hostile), refuses nothing online,
// has no NPC or AI component, no weapon, no combat target and no cover (-1), and keeps no
// instance's sight flag, so every instance it is asked about blocks the sight.
//
//   if (zyn::GetSenseWorld().AreAlliancesFriendly(mine, theirs)) continue;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class SenseWorld {
 public:
  virtual ~SenseWorld() = default;
  virtual bool AreAlliancesFriendly(int32_t a, int32_t b) = 0;
  virtual bool AreAlliancesHostile(int32_t a, int32_t b) = 0;
  /// Online only: true when the candidate may not be a target (protected, or a player
  /// unbound from or gated by its replicated player).
  virtual bool IsRefusedOnline(Instance& candidate) = 0;
  /// The game mode keeps friendly players out of the senses' choice (online).
  virtual bool FriendlyTargetsExcluded() = 0;
  /// The outcome of a condition test another subsystem answers (kinds 11, 12, 13, 15, 19,
  /// 20, 21, 23, 27 and 33) for a candidate point.
  virtual bool TestCondition(int32_t kind, float limit, Instance& owner, Instance& candidate, const Vector3& point) = 0;
  /// The owner's cover aim alignment of a point; -1 out of cover.
  virtual float CoverAimAlignment(Instance& owner, const Vector3& point) = 0;
  /// Whether a sight ray stops at the instance (its slot's blocks-sight collision flag).
  virtual bool BlocksSight(Instance& hit) = 0;
};

class LeastSenseWorld final : public SenseWorld {
 public:
  bool AreAlliancesFriendly(int32_t a, int32_t b) override { return a == b; }
  bool AreAlliancesHostile(int32_t a, int32_t b) override { return a != b && a != 0 && b != 0; }
  bool IsRefusedOnline(Instance&) override { return false; }
  bool FriendlyTargetsExcluded() override { return false; }
  /// Without NPC and AI components kinds 19 and 20 hold; every other test fails.
  bool TestCondition(int32_t kind, float, Instance&, Instance&, const Vector3&) override;
  float CoverAimAlignment(Instance&, const Vector3&) override { return -1.0f; }
  bool BlocksSight(Instance&) override { return true; }
};

ServiceSlot<SenseWorld>& SenseWorldSlot();
inline SenseWorld& GetSenseWorld() { return SenseWorldSlot().Get(); }

}  // namespace zyn
