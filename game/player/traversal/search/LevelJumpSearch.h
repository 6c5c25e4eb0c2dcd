#pragma once
// The level start's jump search: from the first player's position toward the quay ledge
// (the unit's markup 1), logging the target found (markup, segment, parameter) or none.
//
//   zyn::LogJumpSearchAtLevelStart();

namespace zyn {

void LogJumpSearchAtLevelStart();

}  // namespace zyn
