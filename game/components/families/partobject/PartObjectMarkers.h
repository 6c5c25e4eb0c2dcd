#pragma once
// The part object's answers about markers and points of its model, read through its parts'
// segments: the offset of the model's last point primitive (query 229), a marker's world
// position (231), whether a marker has a flag bit (232) and the part carrying a marker (347);
// and the parts' markup refreshed on release.
//
//   uintptr_t answer = 0;
//   if (zyn::PartObjectMarkerQuery(instance, state, 231, &answer)) return answer;

#include <cstdint>

namespace zyn {

class Instance;
struct PartList;
struct PartObjectState;

inline constexpr uint32_t kPartQueryPointOffset = 229;
inline constexpr uint32_t kPartQueryMarkerPosition = 231;  ///< data: MarkerQueryRecord
inline constexpr uint32_t kPartQueryMarkerFlag = 232;      ///< data: the flag bit's byte
inline constexpr uint32_t kPartQueryMarkerPart = 347;      ///< data: uint32 marker id

/// Answers the query into `answer` and returns true when it is one of the four above.
bool PartObjectMarkerQuery(Instance& instance, const PartObjectState& state, uint32_t queryId, uintptr_t* answer);
/// Every part refreshes its markup entries.
void RefreshPartMarkup(const PartList& parts);

}  // namespace zyn
