#pragma once
// The dynamic-entity job: goes through the entity lists of cells and reports the entities
// that may be seen (against a query volume and packed occlusion trees) and those that may
// cast a shadow into the view (against a shadow caster block).
//
//   job inputs: 0 the completion, 1 the FindDynamicEntitiesRequest with its cell records,
//   2 the packed trees back to back, 3 + r the entity pointers of cell record r; output 0
//   the shadow caster PolytopeBlock (shadow flag); scratch: the result block.
//
// Runtime records built by sizeof and offsetof; nothing stores them.

#include <cstdint>

#include "engine/core/jobs/JobHarness.h"
#include "engine/scene/culling/BasicCullingVolume.h"

namespace zyn {

/// One cell's run of entities.
struct DynamicEntityCell {
  /// Bit of `testFlag`: apply the query volume and the trees.
  static constexpr uint8_t kTest = 0x01;
  uint32_t entityCount;
  uint32_t firstResultIndex;
  uint8_t testFlag;
  uint8_t spare[3];
  uint32_t firstPosition;
};
static_assert(sizeof(DynamicEntityCell) == 16, "the cell record is 16 bytes");

struct FindDynamicEntitiesRequest {
  /// Result entry flags: passes the view or query test; may cast a shadow into the view.
  static constexpr uint32_t kSeen = 0x40000000u;
  static constexpr uint32_t kCastsShadow = 0x80000000u;

  BasicCullingVolume queryVolume;
  uint8_t shadowFlag;
  uint8_t spare[3];
  uint32_t viewCategoryMask;
  uint32_t shadowCategoryMask;
  uint32_t cellCount;
  uint32_t treeCount;
  /// Offset of the cell records from the request's start.
  uint32_t cellOffset;
  uint32_t spare2[2];

  const DynamicEntityCell* Cells() const {
    return reinterpret_cast<const DynamicEntityCell*>(reinterpret_cast<const unsigned char*>(this) + cellOffset);
  }
};
static_assert(sizeof(FindDynamicEntitiesRequest) == 128, "the request's fields end at 120");

class JobHarness_JobFindDynamicEntities final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override;
};

}  // namespace zyn
