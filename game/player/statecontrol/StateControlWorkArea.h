#pragma once
// The work area of a state control: the fields its activity and condition handlers keep
// between frames. The constructor zeroes it whole; later handlers add their named fields.

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Vector.h"
#include "game/player/activities/ActivityWorkArea.h"
#include "game/player/activities/weapon/AimClipState.h"
#include "game/player/activities/fades/DeathFadeState.h"
#include "game/player/activities/markup/LedgeGrabTiming.h"
#include "game/player/activities/markup/PushPull.h"
#include "game/player/activities/movement/SlopeAngles.h"
#include "game/player/activities/weapon/ThreatenNpc.h"
#include "game/player/activities/movement/TwistState.h"
#include "game/player/activities/weapon/WeaponActivitiesState.h"
#include "game/player/conditions/ConditionMarks.h"
#include "game/player/conditions/MarkupWorkArea.h"
#include "game/player/conditions/StatusWorkArea.h"
#include "game/player/conditions/TransitionActionWorkArea.h"
#include "game/player/handlers/HeldItemAimState.h"
#include "game/player/melee/MeleeWorkArea.h"

namespace zyn {

class Instance;
class Msg;

/// An animation request that replaces the next state's own animation.
struct StateOverrideAnimation {
  uint8_t pending;
  uint16_t kind;
  int16_t argument;       ///< -1: none
  const void* parameter;
  int32_t layer;          ///< -1: the controller's own layer
};

struct StateControlWorkArea {
  // The core's own fields.
  int32_t animFrameCounter;   ///< 0 at a state animation's start; 1 in the check after it ended
  float pendingAnimSpeed;     ///< applied at the next state animation when above 0
  int32_t wantedDuration;     ///< frames; applied at the next state animation when above 0
  int32_t frameCounter;
  int32_t perFrameIndex;
  uint32_t slowMotionAccumulator;  ///< ms lost to slow motion since the start mark
  uint32_t slowMotionStart;
  uint32_t slowMotionLimit;
  EventId graphEvent;         ///< the animation-graph event posted after transitions
  uint8_t graphOff;           ///< the graph-off event was sent
  EventId lastEvent;          ///< the event that started the current transition check
  Msg* lastEventMessage;
  StateOverrideAnimation overrideAnimation;
  struct {
    Instance* owner;
    float value;
  } ownerRecord;              ///< the owner and -1.0 at construction
  Vector3 startPositions[2];  ///< where the owner stood when its posture state began

  // The condition toolkit's heading, band and input-direction records.
  uint32_t sectorFlags;       ///< 1 front, 2 back, 4 left, 8 right, 16 up, 32 down
  uint32_t sectorTime;        ///< play clock when they last changed
  uint32_t speedBand;         ///< 1, 2, 4 or 8
  uint32_t speedBandTime;
  Vector3 inputDirection;     ///< the last world-space input direction
  uint32_t inputDirectionTime;

  // The base entries'.
  uint8_t damageEntryByte;    ///< entry 156's byte

  // The locomotion activities'.
  ActivityWorkArea activity;

  // The melee attack's.
  MeleeWorkArea melee;
  // The marks the player's condition handlers measure from.
  ConditionMarks marks;
  // The player's status conditions'.
  StatusWorkArea status;
  MarkupWorkArea markup;
  TransitionActionWorkArea actions;
  ThreatenNpcState threat;
  // The ledge-grab timing prompt's.
  LedgeGrabTimingState grabTiming;
  // The weapon clipping's aim pitches.
  AimClipState aimClip;
  // The head and aim twist angles.
  TwistWorkArea twist;
  // The slope angles' two motion samples.
  SlopeSamples slopeSamples;
  // The push and pull's window and ramp.
  PushPullTimes pushPull;
  // The multiplayer death fade's.
  DeathFadeState deathFade;
  // The weapon activities' weapon byte and stored slot key.
  WeaponActivitiesState weapon;
  // The held-item aim blend of entry 11.
  HeldItemAimState heldItemAim;
  /// Two flag bytes of the controller that entries 643 and 644 test.
  uint8_t conditionFlagBytes[2];
};

}  // namespace zyn
