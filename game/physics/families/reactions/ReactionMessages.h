#pragma once
// How instance messages reach a reactive object's reaction state: each message the state
// answers becomes event bits and a value for one of the trigger policies, or moves the state.
// Payloads are runtime records, so their instance words are real pointers.
//
//   if (zyn::HandleReactionMessage(state, crate, id, data)) return;   // consumed
//   ... the family handler goes on with the message

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/lifecycle/IntroIds.h"

namespace zyn {

class Instance;
class ReactionState;

inline constexpr EventId kEventTakeDamage = kTakeDamageMessage;
inline constexpr EventId kHitFeedbackEvent = MakeEventId("evCollideForce");
inline constexpr EventId kEventApplyExternalForces = MakeEventId("evObjectApplyExternalForces");
inline constexpr EventId kEventElectrify = MakeEventId("evObjectElectrify");
inline constexpr EventId kEventPresentStimulus = MakeEventId("evObjectPresentStimulus");
inline constexpr EventId kEventInteract = MakeEventId("evObjectInteract");
inline constexpr EventId kEventInteractStart = MakeEventId("evObjectInteractStart");
inline constexpr EventId kEventInteractEnd = MakeEventId("evObjectInteractEnd");
inline constexpr EventId kEventChangeState = MakeEventId("evObjectChangeState");
inline constexpr EventId kEventInvokeReaction = MakeEventId("evObjectInvokeReaction");
inline constexpr EventId kEventAnimationRollOver = MakeEventId("evAnimationRollOver");
inline constexpr EventId kEventInstanceIntroduced = MakeEventId("evInstanceIntroduced");
inline constexpr EventId kEventInstanceBirthed = MakeEventId("evInstanceBirthed");
inline constexpr EventId kEventControlSaveData = kControlSaveDataEvent;

/// "evObjectPresentStimulus": the event bits of both masks, the trigger flags, and a value
/// (below 0: any matching reaction fires).
struct StimulusRecord {
  uint32_t mask;
  uint32_t secondMask;
  uint32_t flags;
  float value;
};

/// "evObjectElectrify".
struct ElectrifyPayload {
  int16_t state;
  int16_t value;
};

/// "evObjectInteract" and "evObjectInteractStart": who interacts, and the data word handed to
/// the nearest-threshold choice.
struct InteractPayload {
  Instance* interactor;
  int32_t data;
};

/// "evControlSaveData" of a reactive object: the index of its state in the state list, and
/// its spawner's intro id (-1 none).
struct ReactionSaveData {
  int32_t stateIndex;
  int32_t spawnerIntroId;
};

/// Fire states up to this one do not catch fire from a neighbour.
inline constexpr int32_t kFireStateSpreadFloor = 4;
/// Contacts slower than this (squared relative speed) are not force events.
inline constexpr float kForceContactSpeedSquared = 2.5600002f;

/// Answers a message for the reaction state; true when it consumed it.
bool HandleReactionMessage(ReactionState& state, Instance& instance, EventId id, const void* data);

}  // namespace zyn
