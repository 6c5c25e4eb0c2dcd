#pragma once
// A world indicator of a HUD player: the small movie that follows a tracked object or player on
// the screen (objective with its distance, object, waypoint, co-op trigger, player with name and
// health bar, icon with progress), with what it last wrote so each frame writes only changes,
// its fade state and its line-of-sight cache. The record's list keeps them sorted by the
// control's instance id.
//
//   HudIndicator& indicator = ...;   indicator.Reset();   // then the indicator request fills it
//   DrawIndicator(indicator, frame, movie, scene);          // per frame (HudIndicatorDraw.h)

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "platform/flash/KitValue.h"

namespace zyn {

/// What an indicator shows (the request's kind; a player request becomes friend or enemy).
enum IndicatorKind : int32_t {
  kIndicatorReset = -1,
  kIndicatorObject = 0,
  kIndicatorObjectAlways = 1,
  kIndicatorWaypoint = 2,
  kIndicatorObjective = 3,
  kIndicatorCoopTrigger = 4,
  kIndicatorPlayerRequest = 5,
  kIndicatorFriend = 6,
  kIndicatorEnemy = 7,
  kIndicatorIconProgress = 8,
};

/// A player indicator's marker state: what its sub-clip (and, for the queen, its queen clip)
/// shows; the multiplayer HUD sets them and the draw step reads them.
enum PlayerMarkerState : int32_t {
  kMarkerNone = 0,
  kMarkerBoost = 1,
  kMarkerTrap = 2,
  kMarkerSeize = 3,
  kMarkerCarry = 4,
  kMarkerRevive = 5,
  kMarkerDeath = 6,
  kMarkerHidden = 7,
  kMarkerQueenNormal = 8,
  kMarkerQueenEmpowering = 9,
  kMarkerQueenEmpowered = 10,
  kMarkerQueenDown = 11,
  kMarkerQueenTrap = 12,
  kMarkerStateCount = 13,
};

/// The indicator movie's display objects.
enum IndicatorClip : uint32_t {
  kIndicatorRoot,
  kIndicatorMain,       ///< "_root.indicator_mc"
  kIndicatorArrow,      ///< "_root.indicator_mc.arrow_mc"
  kIndicatorArrowSub,
  kIndicatorName,       ///< "_root.indicator_mc.player_name_mc"
  kIndicatorVoice,
  kIndicatorSub,        ///< "_root.indicator_mc.indicator_sub_mc"
  kIndicatorBoost, kIndicatorBoostFill, kIndicatorSeize, kIndicatorSeizeRatio, kIndicatorCarry, kIndicatorCarryFill,
  kIndicatorTrap, kIndicatorQueen, kIndicatorQueenGaugeFill, kIndicatorQueenGauge,
  kIndicatorDistance,   ///< "_root.indicator_mc.dist_label"
  kIndicatorCircleFill, kIndicatorCircleBackground,
  kIndicatorHealthBar,  ///< "_root.indicator_mc.healthbar_mc"
  kIndicatorHealthFill, kIndicatorHealthSecondFill, kIndicatorHealthFlash,
  kIndicatorClipCount,
};
static_assert(kIndicatorClipCount == 24);

struct HudIndicator {
  static constexpr uint8_t kNotWritten = 255;
  static constexpr float kNoHealth = -1.0f;
  static constexpr float kNoPlace = -1.0e30f;

  /// Releases the display objects and returns every field to the values nothing was drawn yet.
  void Reset();
  /// Lets the display objects go (they read as undefined).
  void ReleaseValues();
  /// The words, flags and display objects of another record.
  void CopyFrom(const HudIndicator& other);

  uint32_t movie = 0;  ///< the indicator movie's live id (0: none)
  InstanceHandle control{0, 0};
  uint32_t controlId = 0;  ///< the control's instance id: the list's key
  int32_t kind = kIndicatorReset;
  int32_t markerState = 0;
  int32_t fadeState = 0;
  int32_t anchor = 0;  ///< 0: the control's position; else that marker of the control
  int32_t secondWord = 0;
  uint64_t nextSightCheck = 0;  ///< milliseconds of the clock
  bool sightCheck = false;
  bool traitGated = false;
  uint8_t arrowShown = kNotWritten;
  uint8_t nameShown = kNotWritten;
  uint8_t healthBarShown = kNotWritten;
  bool visible = true;
  bool hidden = false;
  float lastHealth = kNoHealth;
  float arrowRest[2] = {};
  float holdTimer = 0.0f;
  float fixedPoint[4] = {};
  uint8_t carryState = kNotWritten;
  uint8_t carrySight = kNotWritten;
  int32_t displayCount = 0;  ///< the movie's display count as the visibility step keeps it
  // The placement and frames last written, so a still indicator writes nothing.
  float placedX = kNoPlace, placedY = kNoPlace;
  uint32_t headingFrame = 0, arrowFrame = 0;
  flashkit::Value clips[kIndicatorClipCount];
};

/// An object kept for a world indicator while one with its key stands (the menu manager
/// destroys it once no HUD player's indicator list holds the key).
class HudIndicatorObject {
 public:
  virtual ~HudIndicatorObject() = default;
};

}  // namespace zyn
