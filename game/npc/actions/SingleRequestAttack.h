#pragma once
// What the attacks that end in one animation request (fly-by, jump, heroic) share: the
// precondition of the fly-by and the jump, the start of all three, and the band test of the
// fly-by and heroic updates.
//
//   SingleRequestTuning t = FlyByTuning(data.flyByAttack);
//   if (!SingleRequestPrecondition(agent, wanted, cost, t)) return false;

#include <cstdint>

class Action_Attack_Base;
class GoapAgent;
class NpcComponent;
struct GoapActionParams;
namespace zyn {
class Instance;
}

/// One attack kind's tuning as the shared steps read it.
struct SingleRequestTuning {
  int32_t attackType = 0;
  bool requestsUsable = false;  ///< the kind's request test
  bool needsRecentSight = false;
  bool approachRuns = false;
  float minStartDistance = 0.0f;
  float bandMin = 0.0f;
  float bandMax = 0.0f;
  float searchRange = 0.0f;
  float viewAngle = 0.0f;
  float maxElevation = 0.0f;
  float minHealth = 0.0f;
  float approachSpeed = 1.0f;
};

/// The shared precondition: subject (or alternative at ten times the cost), start distance,
/// request test, recent sight, the evaluation, and the approach's movement bits.
bool SingleRequestPrecondition(GoapAgent& agent, const GoapActionParams& wanted, float& cost, const SingleRequestTuning& t);
/// The shared start: the target within 187.5 of the NPC's height, the camera rule, recent
/// sight, then BeginAttack with the band and elevation limit. 0 or 2.
int32_t StartSingleRequest(Action_Attack_Base& attack, NpcComponent& npc, zyn::Instance& target,
                           const SingleRequestTuning& t);
/// The band test of the fly-by and heroic updates: false when the attack point lies below
/// near x 0.9 or beyond far x 1.1 + 50.
bool WithinUpdateBand(NpcComponent& npc, zyn::Instance& target, int32_t slot, float nearEnd, float farEnd);
