#pragma once
// The end check of a vertical climb, which entry 50's contact classification runs for
// near-vertical markups: the end flag when she has climbed to within the attach tuning's
// margin of the markup's higher end (up) or lower end (down), and a blocked flag when the
// probe above or below her meets something (her step-off point is then refreshed).
//
//   const uint32_t flags = zyn::Climb_EndCheck(sc, zyn::Ladder::kStepUp);

#include <cstdint>

namespace zyn {

class StateControl;

namespace ClimbEnd {

/// The climb reaches of her tuning (16-bit): up, and down (probed downward).
inline constexpr uint32_t kReachUp = 2400, kReachDown = 2402;
/// The probe starts this far along her y axis.
inline constexpr float kProbeOffset = 5.0f;

}  // namespace ClimbEnd

/// Direction 5 (up) or 6 (down): 4 at the end, 2 (up) or 1 (down) when the probe is blocked,
/// or-ed; 0 for other directions and without a target markup.
uint32_t Climb_EndCheck(StateControl* ctx, int32_t direction);

}  // namespace zyn
