/*
 * Picks one length or angle limit for an anchor from three sources in a fixed order: global
 * override, anchor record, default. The four getters fetch the record and pass plain numbers to
 * Length or Angle, which hold that order. Overrides and defaults are single shared objects handed
 * out by reference, so a write to them affects later answers for each grapple.
 */
#include "game/player/grapple/GrappleLimits.h"

#include "game/physics/families/ropes/RopeTuning.h"

namespace zyn {

namespace grapple_limits {

// The anchor's grapple settings: its rope tuning record while enabled; length limit 1 is its
// maximum length and 2 its minimum, the angle limits its swing values.
const RopeTuningRecord* AnchorSettings(Instance* anchor) {
  const RopeTuningRecord* record = anchor != nullptr ? FindRopeTuningRecord(anchor) : nullptr;
  return record != nullptr && record->enabled != 0 ? record : nullptr;
}

// Zero means unset at both steps. Override 0, anchor 800 and default 500 give 800; with anchor 0
// the result is 500.
float Length(float overridden, float anchorValue, bool anchorHas, float fallback) {
  if (overridden > 0.0f) return overridden;
  if (anchorHas && anchorValue > 0.0f) return anchorValue;
  return fallback;
}

// An override of 0 counts here, so unset must be negative, while an anchor value of 0 still falls
// through to the default.
float Angle(float overridden, float anchorValue, bool anchorHas, float fallback) {
  if (overridden >= 0.0f) return overridden;
  if (anchorHas && anchorValue > 0.0f) return anchorValue;
  return fallback;
}

}  // namespace grapple_limits

namespace Grapple {

const RopeTuningRecord* GetAnchorSettings(Instance* anchor) { return grapple_limits::AnchorSettings(anchor); }

LimitOverrides& GetLimitOverrides() {
  static LimitOverrides overrides;
  return overrides;
}

LimitDefaults& GetLimitDefaults() {
  static LimitDefaults defaults;
  return defaults;
}

float GetLengthLimit1(Instance*, Instance* anchor) {
  const RopeTuningRecord* r = grapple_limits::AnchorSettings(anchor);
  return grapple_limits::Length(GetLimitOverrides().length1, r != nullptr ? r->maximum : 0.0f, r != nullptr,
                                GetLimitDefaults().length1);
}

float GetLengthLimit2(Instance*, Instance* anchor) {
  const RopeTuningRecord* r = grapple_limits::AnchorSettings(anchor);
  return grapple_limits::Length(GetLimitOverrides().length2, r != nullptr ? r->minimum : 0.0f, r != nullptr,
                                GetLimitDefaults().length2);
}

float GetAngleLimit1(Instance*, Instance* anchor) {
  const RopeTuningRecord* r = grapple_limits::AnchorSettings(anchor);
  // An enabled record without swing values is passed over for angles, though its lengths still
  // apply.
  const bool has = r != nullptr && r->swingPresent != 0;
  return grapple_limits::Angle(GetLimitOverrides().angle1, has ? r->e : 0.0f, has, GetLimitDefaults().angle1);
}

float GetAngleLimit2(Instance*, Instance* anchor) {
  const RopeTuningRecord* r = grapple_limits::AnchorSettings(anchor);
  const bool has = r != nullptr && r->swingPresent != 0;
  return grapple_limits::Angle(GetLimitOverrides().angle2, has ? r->f : 0.0f, has, GetLimitDefaults().angle2);
}

}  // namespace Grapple
}  // namespace zyn
