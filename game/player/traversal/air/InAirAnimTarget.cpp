/*
 * Starts the animation and motion of a planned jump in one pass. The requests picked from choice 0
 * yield a take-off entry and its time, which are stored in the player's candidate record before
 * the flight is solved. Afterwards the body velocity is taken from that same record, so the solve
 * has to come before it. Solving and timed playback use a local copy of the flight, and the member
 * keeps the plan it was made with.
 */
#include "game/player/traversal/air/InAirAnimTarget.h"

#include <utility>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/channels/AnimChannel.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/air/InAirFlight.h"
#include "game/player/traversal/air/InAirFlightRoutines.h"

namespace zyn {

namespace in_air_anim_target {

constexpr uint32_t kTurnSource = 1;
constexpr float kUnitsToFrames = 0.01f;
constexpr const char* kDefaultGravityReason = "InAirAnimTarget: Use Default Gravity";
constexpr const char* kTowardDestination = "InAirAnimTarget: Move Towards Destination";

// Turns her to the candidate heading when she faces elsewhere.
void FaceCandidate(Player& player) {
  const float turn = AngleDifference(player.instance->rotation.z, player.candidateTarget.heading);
  if (turn != 0.0f) player.RotateBy({0.0f, 0.0f, turn, kEulerOrderDefault}, kTurnSource);
}

}  // namespace in_air_anim_target

void InAirAnimTarget::Apply(AnimLayer& layer) {
  namespace iat = in_air_anim_target;
  Player* player = activity::PlayerOf(control);
  if (player == nullptr || player->instance == nullptr) return;
  TraversalTargetRecord& candidate = player->candidateTarget;
  InAirFlightRoutines& routines = GetInAirFlightRoutines();
  iat::FaceCandidate(*player);

  // Without a choice the list stays empty, and the steps below still run with it.
  AnimChoiceEntry list{};
  if (const AnimChoiceEntry* choice = Choice(0)) {
    float lengths[kChoiceSequenceEntries] = {};
    // The loop is bounded by the array size as well as the used count, so a larger count cannot
    // write past lengths; entries not reached keep length 0.
    for (uint32_t i = 0; i < choice->used && i < kChoiceSequenceEntries; ++i) {
      lengths[i] = RowLength(layer.set, choice->entries[i].row);
    }
    ChooseInAirRequests(*choice, lengths, flight, (layer.flags & kLayerMirrorRequested) != 0, &list);
  }
  AnimSequenceEntry takeOff = MakeSequenceEntry(-1);
  const float t = routines.ChooseTakeoff(layer, list, flight.time, &takeOff);

  InAirFlight local = flight;
  candidate.takeOffRequest = takeOff;
  candidate.takeOffTime = t;
  candidate.takeOffKind = takeOffKind;
  // Without flight time the solve is skipped and elapsed takes the marker value, but gravity,
  // velocity and playback are still set.
  if (local.time > 0.0f) {
    SolveInAirFlight(control, local, activity::TuningI16(*player, kTuningApplySolvePasses), true, false, takeOff, t,
                     layer, takeOffKind);
  } else {
    elapsed = kNoFlight;
  }
  // Faces her again after the solve; when she already has the candidate heading, the difference is
  // zero and nothing turns.
  iat::FaceCandidate(*player);
  player->forceTable.SetGravity(kDefaultGravity, iat::kDefaultGravityReason);
  player->forceTable.SetBodyVelocity(candidate.candidateVelocity, PlayerForceTable::kFramePlayer, iat::kTowardDestination);
  routines.PlayTimed(layer, list, local);
  // An animation that ends within this frame ends her move with it.
  if (!layer.channels.empty() && layer.channels[0].clip != nullptr) {
    const AnimChannel& channel = layer.channels[0];
    // A channel of length 250 at time 200 has 50 units left, which is 0.5 after scaling. With a
    // frame step of 1 the move is then finished within 0.5. A channel already at or past its end
    // gives zero or less and is left alone.
    const float remaining = (channel.Length() - channel.time) * iat::kUnitsToFrames;
    if (remaining > 0.0f && remaining <= activity::FrameStep()) player->forceTable.FinishMoveWithin(remaining);
  }
}

}  // namespace zyn
