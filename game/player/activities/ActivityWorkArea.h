#pragma once
// The fields the locomotion activities keep in a state control's work area between frames:
// the turn record of the turning machinery, the stagger of a mortally wounded walk, the wall
// crawl's permissions and blocked hysteresis, the corner headings of an attached markup, the
// quick turn's state, the combat walk's last move direction, the stored forward, what the
// HUD prompts show and the small activities' timers, masks and copies. Zeroed with the work area.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"

namespace zyn {

/// The turning machinery's record.
struct TurnRecord {
  uint32_t filterSampleTime;  ///< play ms of the last filter sample
  float filteredHeading;      ///< radians
  float lastDelta;
  float peakDelta;
  float reversalPeak;
  uint32_t reversalTime;      ///< play ms
  uint32_t reversalCount;
  Vector3 startFacing;
  float turnedAngle;          ///< radians since the set-up
  float turnTime;             ///< frames
  float startHeading;
  float startCameraYaw;       ///< -pi..pi
  float startRotation;        ///< the instance's heading at set-up
  float startCameraAngle;
  float lastDesiredHeading;   ///< the desired direction's heading at the last call
};

/// The mortal-wound stagger's random walk.
struct StaggerState {
  float offset;   ///< -1..1
  float rate;     ///< per frame
  uint32_t stamp; ///< play ms of the last step
};

/// Bits of the wall crawl's direction permissions.
namespace WallCrawlPermission {
inline constexpr uint32_t kUpRight = 2, kUpLeft = 4, kDownRight = 8, kDownLeft = 16;
inline constexpr uint32_t kUp = 32, kDown = 64, kRight = 128, kLeft = 256;
/// The wall crawl's probes ran: the direction bits are the directions with crawlable surface.
inline constexpr uint32_t kProbed = 0x1000;
/// The bits whose presence makes the permissions apply.
inline constexpr uint32_t kAnyMask = 0x1FFF;
}  // namespace WallCrawlPermission

struct WallCrawlState {
  uint32_t permissions;  ///< WallCrawlPermission bits, filled by the wall crawl's step
  uint8_t blocked;
  float angle;           ///< radians
  float angleChange;
};

/// What the HUD prompts have shown. The finisher target is kept by handle, so a target that
/// died meanwhile is told nothing.
struct HudPromptState {
  InstanceHandle finisherTarget;  ///< {0, 0}: no finisher icon shown
  uint8_t buttonPrompt;           ///< entry 353's rope prompt shown
  uint8_t interactPrompt;
  uint8_t ropeToLedgePrompt;
};

/// The damping and fall activities' marks (the activity's start time and accumulated time are
/// the state control's slow-motion mark and accumulator): the height the damping started at,
/// when momentum was last handed over (play ms), and the fall damage's once-per-visit byte.
struct PhysicsActivityState {
  float startHeight;
  uint32_t lastMomentumTime;
  uint8_t fallDamageApplied;
  float takeOffTimer;  ///< frames since the jump take-off
  float flightTimer;   ///< frames in the jump activity (entry 84)
};

struct ActivityWorkArea {
  TurnRecord turn;
  StaggerState stagger;
  WallCrawlState crawl;
  float cornerHeadings[2];  ///< an attached corner's first and second bounding headings
  uint8_t quickTurnSent;    ///< "quickturn_180" was sent in this turn
  float quickTurnStartYaw;  ///< degrees
  uint32_t quickTurnWord;
  Vector3 lastMoveDirection;  ///< the combat walk's
  Vector3 storedForward;      ///< StoreFacingDirection's
  uint32_t slopeStartTime;    ///< play ms the slope movement started
  HudPromptState hud;
  PhysicsActivityState physics;
  uint32_t attachPreEnterStamp;  ///< play ms the attach pre-enter found a new target
  float stateTimer;              ///< seconds, entry 105's timer
  uint32_t exitStamp349;         ///< play ms entry 349 was last left
  float targetDistance;          ///< the forward distance entry 30 stores on exit and entry 52 targets
  float cinematicFadeDelay;      ///< frames until entry 328's fade to black may start
  uint8_t combatArmedOnce;       ///< entry 169 armed her combat timers in this visit
  int32_t lastCombatValue;      ///< the combat value entry 22 last saw
  uint32_t partShowMask;         ///< mesh parts entries 326 and 327 show (bit n - 1: part n)
  uint32_t partHideMask;         ///< mesh parts entry 326 hides
  TraversalTargetRecord candidateCopy;  ///< her target candidate as entry 352 last saw it
};

}  // namespace zyn
