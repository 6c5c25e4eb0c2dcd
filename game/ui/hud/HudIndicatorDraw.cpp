/*
 * Turns a tracked world point into the position, arrow and visibility of an indicator's clip, once
 * per frame. DrawIndicator projects the point, places the clip and then branches on the kind;
 * objects and players end in VisibilityStep, whose stored result SightStep reuses between rays.
 * The record carries the state from frame to frame: last written values, the next ray time and the
 * fade state. Clips have to be filled before the first draw, because the remembered values change
 * even when a clip is undefined and nothing reaches it.
 */
#include "game/ui/hud/HudIndicatorDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/ui/hud/HudAimCounters.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

using flashkit::Value;

constexpr float kOwnPlayerLift = 0.085f;
// The two lift formulas meet at 480 units: the far one gives 0.1 - 0.003 = 0.097 and the near one
// 0 + 0.097, so a player crossing that distance causes no jump. At distance 0 the lift is 0.096 +
// 0.097 = 0.193.
constexpr float kFarLiftDistance = 480.0f;
constexpr float kFarLift = 0.1f, kFarLiftPerUnit = 0.001f / 160.0f;
constexpr float kNearLiftPerUnit = 0.0002f, kNearLiftBase = 0.097f;
constexpr float kStationaryX = 0.5f, kStationaryY = 0.25f;
constexpr float kHealthBarWidth = 120.0f;
constexpr float kHealthEpsilon = 1.1920929e-7f;
constexpr float kUnitsPerMetre = 100.0f;
constexpr uint32_t kDistanceTextBytes = 32;

// These bits all lie in the low seven, so TestPlayerEffectFlag answers false for them when a
// player has no entry.
enum EffectFlag : uint32_t {
  kWindStormAlly = 0x01, kWindStormFoe = 0x02, kInSmoke = 0x04, kSmokeOwnerSeen = 0x08, kSmokeOwnerMark = 0x10,
  kInFlare = 0x20, kFlashed = 0x40,
};
// The fade states: 2-5 hold the tracked point fixed; 3 -> 4 -> 2 and 5 -> 6 -> 1 step through.
enum FadeState : int32_t {
  // The numeric order matters: the fixed-point tests compare against the range from kFadeHold to
  // kFadeLastFixed.
  kFadeShown = 1, kFadeHold = 2, kFadeHoldOut = 3, kFadeHoldIn = 4, kFadeOut = 5, kFadeIn = 6, kFadeLastFixed = kFadeOut,
};

bool Valid(const Value& clip) { return !clip.IsUndefined() && clip.GetKind() != Value::kNull; }

void Write(const Value& clip, const char* member, const Value& value) {
  if (!Valid(clip)) return;
  clip.SetMember(member, value);
  ++GetHudAimCounters().indicatorWrites;
}

// Goes to the frame when it differs from the one remembered.
void GotoFrame(uint32_t* remembered, const Value& clip, uint32_t frame) {
  if (*remembered == frame) {
    ++GetHudAimCounters().writesSkipped;
    return;
  }
  *remembered = frame;
  if (!Valid(clip)) return;
  clip.GotoAndStop(frame);
  ++GetHudAimCounters().indicatorWrites;
}

// Writes "_visible" when it differs from the byte remembered.
void WriteShown(uint8_t* remembered, bool shown, const Value& clip) {
  if (*remembered == static_cast<uint8_t>(shown)) return;
  *remembered = static_cast<uint8_t>(shown);
  Write(clip, "_visible", Value(shown));
}

// An empty stage or screen leaves both the clip and the remembered place untouched. The axes are
// compared separately, so a purely horizontal move writes one member.
void Place(HudIndicator& indicator, const IndicatorStage& stage, float px, float py) {
  float x = 0.0f, y = 0.0f;
  if (!PlaceIndicatorPoint(px, py, stage, &x, &y)) return;
  if (x != indicator.placedX) Write(indicator.clips[kIndicatorMain], "_x", Value(static_cast<double>(x)));
  if (y != indicator.placedY) Write(indicator.clips[kIndicatorMain], "_y", Value(static_cast<double>(y)));
  indicator.placedX = x;
  indicator.placedY = y;
}

// A line of sight at most every 100 ms; between rays the last answer stands.
bool SightStep(HudIndicator& indicator, const IndicatorFrame& frame, const Vector3& world, IndicatorScene& scene,
               bool onScreenNeeded, bool onScreen) {
  // Off the screen no ray is spent, but the timer still advances. Leaving at 1000 ms sets 1100, so
  // a target back at 1050 stays hidden until the first frame after 1100.
  if (onScreenNeeded && !onScreen) {
    if (frame.nowMs > indicator.nextSightCheck) indicator.nextSightCheck = frame.nowMs + kIndicatorSightIntervalMs;
    return false;
  }
  if (frame.nowMs > indicator.nextSightCheck) {
    ++GetHudAimCounters().raysCast;
    indicator.nextSightCheck = frame.nowMs + kIndicatorSightIntervalMs;
    return scene.LineClear(frame.view.camera, world, indicator.control);
  }
  // This is the final answer VisibilityStep stored last frame, not the bare ray result, so a
  // target hidden by another rule also stays hidden until the next ray.
  return indicator.visible;
}

// The count turns repeated answers into single writes: true, true, false, false from 0 gives
// counts 1, 1, 0, 0 and writes on the first and third call. A false answer at count 0 writes
// nothing.
void VisibilityStep(HudIndicator& indicator, bool v) {
  const int32_t before = indicator.displayCount;
  if (v && indicator.displayCount == 0) indicator.displayCount = 1;
  if (!v && indicator.displayCount > 0) --indicator.displayCount;
  if (indicator.displayCount != before) Write(indicator.clips[kIndicatorMain], "_visible", Value(v));
  indicator.visible = v;
}

// A carried player fades out of sight and back in: seen by range, aim or a clear line to a point
// in front of her camera and on the screen (one ray in 100 ms, cached between).
void CarryStep(HudIndicator& indicator, const IndicatorFrame& frame, const Vector3& world, IndicatorScene& scene,
               bool seen) {
  bool sight = indicator.carrySight != 0;
  // The unwritten value forces a first test whatever the timer says; it would otherwise read as a
  // clear sight in the line above.
  if (frame.nowMs > indicator.nextSightCheck || indicator.carrySight == HudIndicator::kNotWritten) {
    const HudFramePoint point = ProjectToHudFrame(frame.view, world);
    sight = point.inFront && point.inside;
    if (sight) {
      ++GetHudAimCounters().raysCast;
      sight = scene.LineClear(frame.view.camera, world, indicator.control);
    }
    indicator.nextSightCheck = frame.nowMs + kIndicatorSightIntervalMs;
  }
  indicator.carrySight = static_cast<uint8_t>(sight);
  if (sight) seen = true;
  // Only a change of answer may request a fade, otherwise a running fade would be asked for again
  // on each frame.
  if (indicator.carryState != HudIndicator::kNotWritten && indicator.carryState == static_cast<uint8_t>(seen)) return;
  const int32_t fade = indicator.fadeState;
  // Being seen requests state 5, which despite its name is the start of the way back to shown (5,
  // 6, 1). States already on that path are left to finish, and likewise 2 to 4 when she is out of
  // sight.
  if (seen && fade != kFadeShown && fade != kFadeOut && fade != kFadeIn)
    scene.SetFadeState(indicator, kFadeOut);
  else if (!seen && fade != kFadeHold && fade != kFadeHoldOut && fade != kFadeHoldIn)
    scene.SetFadeState(indicator, kFadeHold);
  indicator.carryState = static_cast<uint8_t>(seen);
}

// The player step of kinds 6 and 7; the visibility they end with.
bool PlayerVisibility(HudIndicator& indicator, const IndicatorFrame& frame, const IndicatorRules& rules,
                      IndicatorScene& scene, const Vector3& world, bool onScreen) {
  const IndicatorTarget& t = frame.target;
  auto mine = [&t](uint32_t mask) { return TestPlayerEffectFlag(t.mineSet && t.hasMine, t.mineFlags, mask); };
  auto theirs = [&t](uint32_t mask) { return TestPlayerEffectFlag(t.theirsSet && t.hasTheirs, t.theirsFlags, mask); };
  // These two effects hide the other player outright. The smoke rules below give way when the
  // viewer holds the owner mark or the ally wind storm: 0x04 alone suppresses, 0x04 with 0x10 does
  // not.
  bool suppress = mine(kWindStormFoe) || mine(kFlashed);
  const bool sightless = mine(kSmokeOwnerMark) || mine(kWindStormAlly);
  if (t.theirsSet && theirs(kInSmoke) && !theirs(kSmokeOwnerSeen) && !sightless) suppress = true;
  if ((mine(kSmokeOwnerSeen) || mine(kInSmoke)) && !sightless) suppress = true;

  const bool enemy = indicator.kind == kIndicatorEnemy;
  const bool fadingOut = indicator.fadeState >= kFadeHold && indicator.fadeState <= kFadeLastFixed;
  const bool name = !(indicator.markerState == kMarkerRevive || indicator.markerState == kMarkerDeath || t.ownPlayer ||
                      !onScreen || (enemy && fadingOut));
  // The name and voice clips share one remembered flag, so they have to be written together.
  if (indicator.nameShown != static_cast<uint8_t>(name)) {
    indicator.nameShown = static_cast<uint8_t>(name);
    Write(indicator.clips[kIndicatorName], "_visible", Value(name));
    Write(indicator.clips[kIndicatorVoice], "_visible", Value(name));
  }
  const bool bar = name && !(enemy && t.barHidingState);
  WriteShown(&indicator.healthBarShown, bar, indicator.clips[kIndicatorHealthBar]);
  // Health is compared only while the bar shows. A change made meanwhile stays pending in
  // lastHealth and is written when the bar returns; 0.5 gives a width of 60.
  if (bar && std::fabs(indicator.lastHealth - t.health) > kHealthEpsilon) {
    const Value width(static_cast<double>(t.health * kHealthBarWidth));
    Write(indicator.clips[kIndicatorHealthFill], "_width", width);
    Write(indicator.clips[kIndicatorHealthFlash], "_width", width);
    indicator.lastHealth = t.health;
  }
  // Friends need neither range nor a ray; only the effects above can hide them.
  if (!enemy) return !suppress;
  if (indicator.markerState == kMarkerHidden) return false;
  const float d = t.playerDistance;
  const float range = rules.useAlternateRange ? rules.alternateEnemyRange : rules.enemyRange;
  bool v = onScreen && d <= range;
  bool needRay = true;
  // The enemy her network player designates is seen farther with the right upgrade.
  if (!v && rules.useExtendedRange && rules.extendedRange > range && t.designated && onScreen &&
      d <= rules.extendedRange && t.extendedTrait)
    v = true;
  // Taken before the game mode rules, so an indicator shown by mode alone does not count as seen
  // for the carry fade. Only range and aim do.
  bool seen = v;
  if (t.gameMode == kGameModeRescue) {
    // A carrier drops the ray even when she is already within range.
    needRay = !t.carrier;
    if (!v) v = t.carrier;
  }
  if (!v && t.gameMode == kGameModeFreeForAll) {
    if (indicator.markerState == kMarkerRevive && d <= rules.freeForAllRange) {
      v = true;
    } else {
      v = t.mineReferenced || t.theirsReferenced;
      // Only a reference to the viewer herself removes the ray; a referenced target still has to
      // be in clear sight.
      needRay = !t.mineReferenced;
    }
  }
  if (!v && t.gameMode == kGameModeQueen) v = t.queenShown;
  // An enemy she aims at is shown however far, and a carried one is seen through her aim.
  if ((!v || indicator.markerState == kMarkerCarry) && t.aiming && InsideAimVolume(t.aim, world)) {
    v = true;
    seen = true;
  }
  // The ally wind storm or a target in a flare shows her through walls. The owner mark also shows
  // her, but leaves the ray requirement as the earlier rules set it.
  if (t.mineSet && (mine(kWindStormAlly) || (!mine(kWindStormFoe) && (mine(kSmokeOwnerMark) || theirs(kInFlare))))) {
    v = true;
    if (!mine(kSmokeOwnerMark)) needRay = false;
  }
  // Suppression comes last so that it beats every override above: a target in a flare stays hidden
  // from a flashed viewer, and no ray is cast.
  if (suppress)
    v = false;
  else if (v && needRay)
    v = SightStep(indicator, frame, world, scene, false, onScreen);
  // Runs even when the indicator is hidden this frame, so the fade keeps following what is seen.
  if (indicator.markerState == kMarkerCarry) CarryStep(indicator, frame, world, scene, seen);
  return v;
}

}  // namespace

void ProjectIndicator(const HudIndicatorView& view, const Vector3& point, bool player, bool ownPlayer, float* sx, float* sy) {
  const Vector3 c = TransformPoint(point, view.view);
  // The clamp keeps the division below away from zero and from negative depths, which would mirror
  // the point.
  const float depth = std::max(c.z, kIndicatorNearestDepth);
  // The height of the view at that depth. With a 90 degree fov and depth 100 it is 200, so a
  // camera y of 50 lands at 0.75.
  const float h = 2.0f * zyn::Sin(view.fov * 0.5f) / zyn::Cos(view.fov * 0.5f) * depth;
  *sx = c.x / view.aspect / h + 0.5f;
  *sy = c.y / h + 0.5f;
  if (!player) return;
  if (ownPlayer) {
    *sy -= kOwnPlayerLift;
    return;
  }
  const float dx = view.camera.x - point.x, dy = view.camera.y - point.y, dz = view.camera.z - point.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  *sy -= d > kFarLiftDistance ? kFarLift - d * kFarLiftPerUnit : (kFarLiftDistance - d) * kNearLiftPerUnit + kNearLiftBase;
}

HudFramePoint ProjectToHudFrame(const HudIndicatorView& view, const Vector3& point) {
  HudFramePoint out;
  // Tested on the unclamped depth, since a point behind the camera can still project inside the
  // screen.
  out.inFront = TransformPoint(point, view.view).z > 0.0f;
  float sx = 0.0f, sy = 0.0f;
  ProjectIndicator(view, point, false, false, &sx, &sy);
  out.inside = sx >= 0.0f && sx <= 1.0f && sy >= 0.0f && sy <= 1.0f;
  // Moves the origin to the centre: (0.75, 0.25) becomes (128, -112).
  out.x = (sx - 0.5f) * kHudFrameWidth;
  out.y = (sy - 0.5f) * kHudFrameHeight;
  return out;
}

void DrawIndicator(HudIndicator& indicator, const IndicatorFrame& frame, const IndicatorRules& rules, IndicatorScene& scene) {
  if (indicator.hidden) return;
  ++GetHudAimCounters().indicatorsDrawn;
  const bool fixed = indicator.fadeState >= kFadeHold && indicator.fadeState <= kFadeLastFixed;
  const Vector3 world = fixed ? Vector3{indicator.fixedPoint[0], indicator.fixedPoint[1], indicator.fixedPoint[2], 1.0f}
                              : Vector3{frame.target.point.x, frame.target.point.y, frame.target.point.z, 1.0f};
  const bool player = indicator.kind == kIndicatorFriend || indicator.kind == kIndicatorEnemy;
  float sx = 0.0f, sy = 0.0f;
  ProjectIndicator(frame.view, world, player, frame.target.ownPlayer, &sx, &sy);
  // Judged after the lift, so a player at 0.05 from the top lifted by 0.097 counts as off the
  // screen and gets the arrow.
  const bool onScreen = sx >= 0.0f && sx <= 1.0f && sy >= 0.0f && sy <= 1.0f;
  const bool stationary = indicator.kind == kIndicatorIconProgress && frame.target.stationary;
  if (stationary) {
    Place(indicator, frame.stage, kStationaryX, kStationaryY);
  } else {
    if (onScreen) {
      GotoFrame(&indicator.arrowFrame, indicator.clips[kIndicatorArrow], kIndicatorArrowOnScreenFrame);
    } else {
      // A point at (1.25, 0.5) has heading 90, frame 91, and lies 0.25 past the border, half the
      // reach, which gives arrow frame 251.
      GotoFrame(&indicator.headingFrame, indicator.clips[kIndicatorMain], IndicatorHeadingFrame(IndicatorHeading(sx, sy)));
      GotoFrame(&indicator.arrowFrame, indicator.clips[kIndicatorArrow], IndicatorArrowFrame(sx, sy));
    }
    // Off-screen points go through too; PlaceIndicatorPoint holds them half a clip inside the
    // stage edge.
    Place(indicator, frame.stage, sx, sy);
  }
  WriteShown(&indicator.arrowShown, !onScreen && !stationary, indicator.clips[kIndicatorArrow]);

  switch (indicator.kind) {
    case kIndicatorObjective: {
      char text[kDistanceTextBytes];
      // Rounds to whole metres: 1234 units read "12m".
      std::snprintf(text, sizeof text, "%.0fm", static_cast<double>(frame.target.playerDistance / kUnitsPerMetre));
      Write(indicator.clips[kIndicatorDistance], "text", Value(text));
      return;
    }
    case kIndicatorObject:
    case kIndicatorObjectAlways: {
      // The always kind skips only the screen and range test; the trait and sight checks still
      // apply, and the sight check hides it off the screen.
      bool v = indicator.kind == kIndicatorObjectAlways || (onScreen && frame.target.playerDistance <= rules.objectRange);
      if (indicator.traitGated && v) v = scene.HasObjectTrait();
      if (v && indicator.sightCheck) v = SightStep(indicator, frame, world, scene, true, onScreen);
      VisibilityStep(indicator, v);
      return;
    }
    case kIndicatorFriend:
    case kIndicatorEnemy:
      VisibilityStep(indicator, PlayerVisibility(indicator, frame, rules, scene, world, onScreen));
      return;
    // The remaining kinds are only placed and given their arrow; their visibility is not touched
    // here.
    default:
      return;
  }
}

}  // namespace zyn
