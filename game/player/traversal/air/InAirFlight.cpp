/*
 * Plans the flight of a jump and hands it to her in-air target. Solving alternates two steps: the
 * point the flight must reach is worked out from the attach point, the layer's mirror bit and the
 * take-off's root motion, then the flight is solved onto it and the result feeds the next pass.
 * The candidate target record on the player is the shared state: it supplies the point and
 * rotation and takes back velocities, times and the take-off offset. The attach set-up reads
 * velocity and flight time from that record, so they must be in place before it runs.
 */
#include "game/player/traversal/air/InAirFlight.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/locomotion/FlightRoutines.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/targets/AirAttachMirror.h"
#include "game/player/traversal/air/InAirAnimTarget.h"
#include "game/player/traversal/air/InAirFlightRoutines.h"
#include "game/player/traversal/search/JumpCommit.h"
#include "game/player/traversal/TraversalHost.h"

namespace zyn {

namespace in_air_flight {

constexpr uint32_t kLedgeSettingsSwapsTakeOff = 0x1;
constexpr int32_t kKindVertical = 11;
constexpr int32_t kKindReach = 30;
constexpr int32_t kKindReachOtherSide = 35;
constexpr float kFramesToUnits = 100.0f;
// 30 frames over 1000 ms, so 500 ms make 15 frames.
constexpr float kFramesPerMs = 0.03f;
constexpr const char* kTurnOffPhysics = "InAirAnimTarget: Turn off old Physics";
constexpr const char* kMoveTowardPosition = "InAirAnimTarget: Move towards desired position";

Vector3 Normalised(Vector3 v) {
  v.NormalizeOrZero();
  return v;
}

}  // namespace in_air_flight

// A candidate without an owner handle counts as live; one whose handle is set but no longer
// resolves gives null, even though the markup pointer itself is still non-null.
Markup* LiveCandidateMarkup(const Player& player) {
  const TraversalTargetRecord& candidate = player.candidateTarget;
  if (candidate.markup == nullptr) return nullptr;
  if (candidate.markupOwner.IsSet() && GetInstance(candidate.markupOwner) == nullptr) return nullptr;
  return candidate.markup;
}

AnimLayer* ControllerAnimLayer(const StateControl* ctx) {
  AnimComponent* animation = ctx->owner != nullptr ? FindLayeredInstance(*ctx->owner) : nullptr;
  // Without a definition layer 0 is taken; an index past the layer count gives null instead of
  // reaching beyond the layers.
  const uint32_t index = ctx->definition != nullptr ? ctx->definition->layer : 0;
  return animation != nullptr && index < animation->LayerCount() ? animation->GetLayer(index) : nullptr;
}

void SetJumpLayerBlend(AnimLayer& layer, Player& player, const Vector3& v, int32_t kind) {
  namespace iaf = in_air_flight;
  float lateral = 0.0f;
  bool mirror = ChooseAirAttachMirror(layer, player, LiveCandidateMarkup(player), &lateral);
  const MarkupKindTuning* jump = player.candidateTarget.jumpRecord;
  if (kind == iaf::kKindVertical) {
    // Rising at the full reach gives 1, level flight 0.5, falling at it 0: with r = 200 and v.z =
    // 100 this is 0.5 + 0.25 = 0.75.
    const float r = jump != nullptr ? jump->searchValue1 : 0.0f;
    // Without a reach to scale by the vertical blend stays at its middle.
    const float vertical = r != 0.0f ? std::clamp(0.5f + 0.5f * v.z / r, 0.0f, 1.0f) : 0.5f;
    layer.blendX = vertical;
    layer.blendY = lateral;
  } else if (kind == iaf::kKindReach || kind == iaf::kKindReachOtherSide) {
    float vertical = 0.0f, distance = 0.0f;
    MarkupProbes::JumpReachBlend(player, &vertical, &distance, v, nullptr);
    // For kind 35 the side goes into the sign of the lateral blend and the mirror request is
    // dropped; keeping both would switch sides twice.
    if (kind == iaf::kKindReachOtherSide && mirror) {
      lateral = -lateral;
      mirror = false;
    }
    layer.SetBlendParameters(vertical, lateral, distance);
  } else {
    layer.blendX = lateral;
  }
  layer.flags = static_cast<uint16_t>(mirror ? (layer.flags | kLayerMirrorRequested) : (layer.flags & ~kLayerMirrorRequested));
}

// Works back from the attach point by subtracting the take-off's root translation, turned into the
// world. SetJumpLayerBlend decides the mirror bit read further down, so it has to run before the
// take-off kind and the translation are settled. On the way the call may change flight.velocity,
// and it writes the layer's blend and the candidate's take-off offset.
Vector3 ComputeTakeoffPoint(StateControl* ctx, const AnimSequenceEntry& request, float animTime, AnimLayer& layer,
                            InAirFlight& flight, int32_t takeOffKind) {
  namespace iaf = in_air_flight;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return {};
  TraversalTargetRecord& candidate = player->candidateTarget;
  InAirFlightRoutines& routines = GetInAirFlightRoutines();
  // A moving target's flight is first turned toward where its point will be.
  const Markup* target = activity::TargetMarkup(*player);
  if (target != nullptr && GetTraversalHost().DynamicMarkupData(*target) != nullptr &&
      VelFromDynMarkupIfNeeded(ctx, flight.velocity, flight.time)) {
    flight.velocity = candidate.worldVelocity;
  }
  Markup* markup = LiveCandidateMarkup(*player);
  Vector3 p = candidate.point;
  if (markup != nullptr) {
    const Vector3 forward = iaf::Normalised(QuaternionRotate(candidate.rotation, {0.0f, -1.0f, 0.0f, 0.0f}));
    p = routines.AttachPointOnMarkup(*player, *markup, candidate.parameter, p, forward);
  }
  // Gravity acts on z alone: a launch at z 10 with gravity -1 over 15 time units lands at z -5.
  const Vector3 landing = {flight.velocity.x, flight.velocity.y, flight.velocity.z + flight.gravity * flight.time, 0.0f};
  const int32_t row = request.row >= 0 ? request.row : layer.currentRow;
  SetJumpLayerBlend(layer, *player, landing, routines.TraversalKind(layer, row));

  const bool mirrored = (layer.flags & kLayerMirrorRequested) != 0;
  int32_t kind = takeOffKind;
  // The two tuned kinds trade places only when the layer is mirrored, the markup is live and its
  // settings carry the bit; a kind that is neither A nor B passes through unchanged.
  if (mirrored && markup != nullptr && (routines.LedgeSettingsFlags(*player, *markup) & iaf::kLedgeSettingsSwapsTakeOff) != 0) {
    const int32_t a = activity::TuningInt(*player, kTuningTakeOffKindA);
    const int32_t b = activity::TuningInt(*player, kTuningTakeOffKindB);
    if (kind == a) {
      kind = b;
    } else if (kind == b) {
      kind = a;
    }
  }
  Vector3 t = routines.TakeoffRootTranslation(layer, request.row, animTime * iaf::kFramesToUnits, kind);
  // The routine gives the translation unmirrored, so its sideways part is flipped here, while x
  // still means sideways, before the turn into the world.
  if (mirrored) t.x = -t.x;
  const Vector3 turned = player->forceTable.ToWorld(t);
  candidate.takeOffOffset = turned;
  return activity::Sub(p, turned);
}

// Several passes are useful because the two steps depend on each other: the take-off point follows
// from the flight's velocity and time through the blend and mirror, and solving onto that point
// changes them again. With no passes the flight and the candidate stay as they were, yet
// applyForces still sets gravity and the velocity the candidate already holds.
void SolveInAirFlight(StateControl* ctx, InAirFlight& flight, int32_t passes, bool keepTime, bool applyForces,
                      const AnimSequenceEntry& request, float animTime, AnimLayer& layer, int32_t takeOffKind) {
  namespace iaf = in_air_flight;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  TraversalTargetRecord& candidate = player->candidateTarget;
  Quaternion toCandidate;
  // The conjugate undoes the candidate's rotation, which brings world velocities into the
  // candidate's own frame.
  QuaternionConjugate(&toCandidate, candidate.rotation);
  for (int32_t pass = 0; pass < passes; ++pass) {
    const Vector3 p = ComputeTakeoffPoint(ctx, request, animTime, layer, flight, takeOffKind);
    // Copied after the call above, since that call may have turned flight.velocity toward a moving
    // target.
    InAirFlight solved = flight;
    GetInAirFlightRoutines().SolveFlight(*ctx->owner, p, solved, keepTime);
    if (!keepTime) {
      candidate.flightTime = solved.time;
      candidate.remainingFlightTime = solved.time;
    }
    candidate.candidateVelocity = QuaternionRotate(toCandidate, solved.velocity);
    candidate.worldVelocity = solved.velocity;
    flight = solved;
  }
  if (!applyForces) return;
  player->forceTable.SetGravity(kDefaultGravity, iaf::kTurnOffPhysics);
  player->forceTable.SetBodyVelocity(candidate.candidateVelocity, PlayerForceTable::kFramePlayer, iaf::kMoveTowardPosition);
}

void SetUpInAirAttach(StateControl* ctx, bool) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  TraversalTargetRecord& candidate = player->candidateTarget;
  const int32_t kind = GetCandidateTakeOffKind(*player);
  candidate.remainingFlightTime = 0.0f;
  InAirFlight flight;
  flight.start = ctx->owner->position;
  flight.velocity = candidate.worldVelocity;
  flight.gravity = kDefaultGravity;
  flight.time = candidate.flightTime;
  // On a markup a moving instance carries (flag 0x400) the time her candidate's jump state
  // already ran is gone from the flight.
  const Instance* owner = LiveCandidateMarkup(*player) != nullptr ? GetInstance(candidate.markupOwner) : nullptr;
  // Only an owner with the player flag shortens the flight; any other owner leaves the time as
  // planned.
  if (owner != nullptr && (owner->flags & Instance::kPlayerFlag) != 0) {
    const auto spentMs = static_cast<uint32_t>(candidate.endStamp - candidate.startStamp);
    // With a flight of 30 frames and stamps 400 ms apart, 12 frames are spent and 18 remain.
    flight.time -= static_cast<float>(spentMs) * in_air_flight::kFramesPerMs;
  }
  player->SetAnimTarget(new InAirAnimTarget(flight, kind, ctx));
}

}  // namespace zyn
