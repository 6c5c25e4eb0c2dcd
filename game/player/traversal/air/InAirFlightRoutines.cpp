/*
 * Serves the flight planning from the player's own routines, mostly by translating between record
 * types. The choice of a take-off copies the list into timing entries, lets the in-air target pick
 * and cut one, and maps the pick back to its request by row; the flight solve does the same round
 * trip through a FlightRecord.
 */
#include "game/player/traversal/air/InAirFlightRoutines.h"

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimRootPrediction.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/traversal/air/InAirAnimTarget.h"
#include "game/player/traversal/search/JumpCommit.h"

namespace zyn {

namespace in_air_flight_routines {

// The blend-in frames of a request row as the set gives them.
class RowBlendFrames final : public InAirBlendFrames {
 public:
  // Borrows the set without owning it, so the set must outlive this object.
  explicit RowBlendFrames(const AnimSetData* set) : set_(set) {}
  float Of(int32_t row) const override {
    const AnimRequest* request = RequestAt(set_, row);
    // A row the set does not know blends in over 0 frames.
    return request != nullptr ? static_cast<float>(request->blendInFrames) : 0.0f;
  }

 private:
  const AnimSetData* set_;
};

}  // namespace in_air_flight_routines

float DefaultInAirFlightRoutines::ChooseTakeoff(AnimLayer& layer, const AnimChoiceEntry& list, float flightTime,
                                                AnimSequenceEntry* takeOff) {
  InAirRequestEntry entries[kChoiceSequenceEntries];
  // Held to the size of the local array, so a larger used count cannot write past it.
  const uint32_t count = list.used < kChoiceSequenceEntries ? list.used : kChoiceSequenceEntries;
  for (uint32_t i = 0; i < count; ++i) {
    entries[i].animation = list.entries[i].row;
    entries[i].length = RowLength(layer.set, list.entries[i].row);
    entries[i].rate = list.entries[i].speed;
  }
  InAirRequestEntry chosen;
  const float frames = InAirAnimTarget::ChooseTakeoffRequest(flightTime, &chosen, entries, count, count == 1,
                                                             in_air_flight_routines::RowBlendFrames(layer.set));
  for (uint32_t i = 0; i < count; ++i) {
    // Rows are the only link back to the list: with duplicates the first match wins, and without a
    // match takeOff is left untouched.
    if (list.entries[i].row != chosen.animation) continue;
    *takeOff = list.entries[i];
    // Only the speed comes from the timing; the other fields stay as the list had them.
    takeOff->speed = chosen.rate;
    break;
  }
  return frames;
}

// Only velocity and time are written back. The start stays as given, and flight.gravity is not
// handed to the solver, so changing it has no effect here.
void DefaultInAirFlightRoutines::SolveFlight(Instance& player, const Vector3& target, InAirFlight& flight,
                                             bool keepTime) {
  FlightRecord record;
  record.origin = flight.start;
  record.velocity = flight.velocity;
  record.time = flight.time;
  Flight::SolveVelocity(player, target, record, keepTime);
  flight.velocity = record.velocity;
  flight.time = record.time;
}

void DefaultInAirFlightRoutines::PlayTimed(AnimLayer& layer, const AnimChoiceEntry& list, const InAirFlight&) {
  // The list's speeds already fit the flight.
  EnqueueAll(layer, list.entries, list.used);
}

// The layer's mirror bit is not applied here; the caller flips x itself.
Vector3 DefaultInAirFlightRoutines::TakeoffRootTranslation(const AnimLayer& layer, int32_t row, float time, int32_t) {
  return RowRootTranslationUpTo(layer.set, row, time);
}

int32_t DefaultInAirFlightRoutines::TraversalKind(const AnimLayer& layer, int32_t row) {
  return RowTraversalKind(layer.set, row);
}

bool DefaultInAirFlightRoutines::ReaimParabola(Player& player, const MarkupKindTuning& jump, Vector3& velocity,
                                               const Vector3& support, float heading, const Markup* target) {
  return ReaimJump(player, jump, velocity, support, heading, player.instance->position, false, target);
}

ServiceSlot<InAirFlightRoutines>& InAirFlightRoutinesSlot() {
  // Declared before the slot that refers to it: function statics are destroyed in reverse order,
  // so the default outlives the slot. Both are built on the first call.
  static DefaultInAirFlightRoutines least;
  static ServiceSlot<InAirFlightRoutines> slot(least, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
