#pragma once
// Puts an instance in front of and above a placement, turned as the placement is: 400 units
// along the placement's facing and 400 units up (where a spawned object can drop into view).
//
//   zyn::PlaceInFront(intro, instance);

namespace zyn {

class Instance;
struct IntroRecord;

inline constexpr float kPlaceInFrontDistance = 400.0f;
inline constexpr float kPlaceInFrontHeight = 400.0f;

void PlaceInFront(const IntroRecord& placement, Instance& instance);

}  // namespace zyn
