#pragma once
// The occlusion-tree job: tests groups of entities with a common box, and two lists of loose
// volumes, against a view's packed occlusion tree (view mode) or against a query volume
// (query mode), and lists what passes in its result block.
//
//   job inputs: 0 the completion, 1 the request with its tables, 2 + g the entity pointers
//   of group g; output 0 the tree V with its point set P behind it (flag kHasTree), then
//   the shadow caster block (flag kShadowTest); scratch: the result block.
//
// Runtime records built by sizeof and offsetof; nothing stores them.

#include <cstdint>

#include "engine/core/jobs/JobHarness.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/OrientedBox.h"

namespace zyn {

class SceneEntity;

/// A run of entities with one bounding box, in its own entity pointer list.
struct OcclTreeGroup {
  CentreExtentBox box;
  uint32_t spare;
  uint32_t entityCount;
  /// Added to the entity's position in the run to form its result entry.
  uint32_t firstResultIndex;
  /// Where the run's first entity sits in its pointer list.
  uint32_t firstPosition;
};
static_assert(sizeof(OcclTreeGroup) == 48, "the group record is 48 bytes");

struct OcclTreeRequest {
  /// Flag bits.
  static constexpr uint8_t kHasTree = 0x01;
  static constexpr uint8_t kQueryMode = 0x02;
  static constexpr uint8_t kClassifyGroups = 0x04;
  static constexpr uint8_t kShadowTest = 0x08;
  /// A result entry's flag: the entity passes the shadow caster test.
  static constexpr uint32_t kCastsShadowIntoView = 0x80000000u;

  BasicCullingVolume queryVolume;
  uint8_t flags;
  uint8_t spare[11];
  uint32_t groupCount;
  uint32_t looseCount;
  uint32_t treeVolumeCount;
  /// Offsets from the request's start of its tables.
  uint32_t groupOffset;
  uint32_t keyOffset;
  uint32_t volumeOffset;
  uint32_t treeCountOffset;
  uint32_t treeOffset;
  uint32_t spare2;

  template <class T>
  const T* Table(uint32_t offset) const {
    return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(this) + offset);
  }
};
static_assert(sizeof(OcclTreeRequest) == 144, "the request is 144 bytes");

class JobHarness_JobOcclTreeIntersections final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override;
};

}  // namespace zyn
