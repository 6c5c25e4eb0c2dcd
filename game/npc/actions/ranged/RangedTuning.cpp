/*
 * Supplies small rules the ranged attack shares: turning towards a point, reading cover and stance
 * data, drawing durations and notifying the NPC's instance. The functions keep no state of their
 * own, so a turn has to be called again each frame until it reports true. An event about another
 * instance goes through the counted form, with that instance's id as the value.
 */
#include "game/npc/actions/ranged/RangedTuning.h"

#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/navigation/NavMover.h"
#include "game/npc/NpcComponent.h"

namespace {

constexpr float kTurnRateWithoutMover = 3.1415927f;  // radians a second
constexpr float kTurnFacedTolerance = 0.017453292f;  // one degree
constexpr float kTurnRadiansEachDegree = 0.017453292f;

}  // namespace

bool TurnNpcTowards(NpcComponent& npc, const zyn::Vector3& point, float dt, float tolerance) {
  // A tolerance of 0 still accepts one degree, so the turn can finish.
  const float within = tolerance > kTurnFacedTolerance ? tolerance : kTurnFacedTolerance;
  if (std::fabs(npc.GetFacingAngleTo(point)) <= within) return true;
  const zyn::NavMoverSettings* settings = npc.locomotion.settings.get();
  // The setting is in degrees a second: 90 becomes about 1.57 radians.
  const float rate = settings != nullptr && settings->turnRate > 0.0f ? settings->turnRate * kTurnRadiansEachDegree : kTurnRateWithoutMover;
  return npc.TurnTowards(kRangedTurnSource, point, dt, rate, within);
}

bool IsMarkedCover(const zyn::CoverPoint& cover) {
  const zyn::CoverDescriptor* descriptor = cover.descriptor.Get();
  // Comparing with the whole mask demands both bits; a plain non-zero test would accept either
  // one.
  return descriptor != nullptr && (descriptor->flags & zyn::CoverDescriptor::kMarked) == zyn::CoverDescriptor::kMarked;
}

float RandomSecondsIn(float lo, float hi) { return hi > lo ? zyn::RandomFloatInRange(lo, hi) : lo; }

float RandomSecondsAbove(float lo, float hi) {
  // Bounds of 2 and 5 draw from 0 to 3 and add 2; equal or reversed bounds give lo.
  return hi > lo ? zyn::RandomFloatInRange(0.0f, hi - lo) + lo : lo;
}

float FirstStanceDistance(const NpcFiringStance& first) {
  const float* o = first.offsets[0];
  return std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
}

void SendRangedCount(NpcComponent& npc, const char* name, int32_t value) {
  if (zyn::EventManager* events = zyn::GetEventManager(); events != nullptr && npc.instance != nullptr)
    events->SendByName(name, npc.instance, sizeof value, &value, 0);
}

void SendRangedEvent(NpcComponent& npc, const char* name, const zyn::Instance* about) {
  if (about != nullptr) {
    SendRangedCount(npc, name, static_cast<int32_t>(about->uniqueId));
  } else if (zyn::EventManager* events = zyn::GetEventManager(); events != nullptr && npc.instance != nullptr) {
    events->SendByName(name, npc.instance, 0, nullptr, 0);
  }
}
