#pragma once
// The shadow-testing job: of a light's candidate entities, keeps those that cast shadows,
// belong to the light's categories, pass the view's distance filter and may touch the light's
// shadow caster volume; their pointers come back in input order.
//
//   job inputs: 0 the completion, 1 the ShadowTestingRequest, 2 the entity pointers;
//   output 0 the shadow caster PolytopeBlock; scratch: the ShadowTestingResults.
//
// Runtime records built by sizeof and offsetof; nothing stores them.

#include <cstdint>

#include "engine/core/jobs/JobHarness.h"
#include "engine/scene/jobs/CullingJobCompletion.h"

namespace zyn {

class SceneEntity;

struct ShadowTestingRequest {
  uint32_t categoryMask;
  uint32_t entityCount;
};

/// The count, then the kept entities.
struct alignas(16) ShadowTestingResults {
  CullingResultBlock head;
  SceneEntity** Entities() { return reinterpret_cast<SceneEntity**>(this + 1); }
  static uint32_t BytesFor(uint32_t entities) {
    return static_cast<uint32_t>(sizeof(ShadowTestingResults) + entities * sizeof(SceneEntity*));
  }
};

class JobHarness_JobShadowTesting final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override;
};

}  // namespace zyn
