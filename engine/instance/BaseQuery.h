#pragma once
// The query answers every object family falls back to for the ids it does not answer itself.
//
//   uintptr_t MyFamilyQuery(zyn::Instance* i, uint32_t id) {
//     return id == kMyQuery ? 1 : zyn::BaseQuery(i, id);
//   }

#include <cstdint>

namespace zyn {

class Instance;

/// Query ids with a common answer.
enum BaseQueryId : uint32_t {
  kQueryBaseFlags = 1,     ///< 0x80000000
  kQueryTransformMatrix = 11,  ///< a copy of the transform's current matrix
  kQueryLayerZeroAnimation = 17,  ///< the animation id playing on layer 0
  kQueryLayerZeroPlayback = 18,   ///< that layer's playback value
  kQuerySaveScratch = 23,  ///< the save scratch buffer, for instances that save to the pool
  kQueryPosition = 6,      ///< three floats in the query scratch buffer
  kQueryRotation = 7,      ///< three floats
  kQueryNoneA = 120,       ///< -1
  kQueryNoneB = 383,       ///< -1
  kQueryZeroVector = 229,  ///< a zero vector
};

/// The common answer of a query (0 for ids without one).
uintptr_t BaseQuery(Instance* instance, uint32_t queryId);

}  // namespace zyn
