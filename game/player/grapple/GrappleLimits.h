#pragma once
// The grapple's length and angle limits against what it is anchored to: a global override when
// one is set (lengths above 0, angles at 0 or above), else the anchor's own grapple settings
// when present and above 0, else the grapple's defaults.
//
//   if (zyn::Grapple::GetLengthLimit1(g.item, g.attached) >= g.rope->totalLength) ...

namespace zyn {

class Instance;
struct RopeTuningRecord;

namespace Grapple {

/// The grapple-anchor settings of the anchor or its nearest ancestor that has them, while
/// enabled; null without. Their `d` is the anchor's pull-force factor.
const RopeTuningRecord* GetAnchorSettings(Instance* anchor);

/// The two length limits and the two angle limits (degrees) for the grapple at the anchor.
float GetLengthLimit1(Instance* grapple, Instance* anchor);
float GetLengthLimit2(Instance* grapple, Instance* anchor);
float GetAngleLimit1(Instance* grapple, Instance* anchor);
float GetAngleLimit2(Instance* grapple, Instance* anchor);

/// The limits set by scripts: below 0 (lengths 0 or below) is unset.
struct LimitOverrides {
  float length1 = 0.0f;
  float length2 = 0.0f;
  float angle1 = -1.0f;
  float angle2 = -1.0f;
};
LimitOverrides& GetLimitOverrides();

/// The grapple's defaults, used when neither an override nor the anchor gives a limit (the
/// grapple's object data names none of its own: all 0 until set).
struct LimitDefaults {
  float length1 = 0.0f;
  float length2 = 0.0f;
  float angle1 = 0.0f;
  float angle2 = 0.0f;
};
LimitDefaults& GetLimitDefaults();

}  // namespace Grapple
}  // namespace zyn
