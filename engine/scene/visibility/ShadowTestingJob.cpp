/*
 * Sifts a light's candidates through four tests in a row, the flag and mask checks first, so that
 * an entity they drop costs no distance or volume test. Survivors are packed into the job's
 * scratch block. Their count goes out with the completion once the loop ends.
 */
#include "engine/scene/visibility/ShadowTestingJob.h"

#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/visibility/EntityDistanceFilter.h"

namespace zyn {

void JobHarness_JobShadowTesting::Run() {
  const auto& completion = *static_cast<const CullingJobCompletion*>(job_.GetInput(0).data);
  const auto& request = *static_cast<const ShadowTestingRequest*>(job_.GetInput(1).data);
  auto* const* entities = static_cast<SceneEntity* const*>(job_.GetInput(2).data);
  const auto& casters = *static_cast<const PolytopeBlock*>(job_.GetOutput(0).data);
  auto* results = static_cast<ShadowTestingResults*>(job_.scratch.data);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < request.entityCount; ++i) {
    if (i + 1 < request.entityCount) __builtin_prefetch(entities[i + 1]);
    SceneEntity& entity = *entities[i];
    if ((entity.KindFlags() & EntityCullData::kCastsShadows) == 0) continue;
    if ((request.categoryMask & entity.PassMask()) == 0) continue;
    const EntityCullData& data = entity.CullData();
    if (!PassesEntityDistanceFilter(entity, data, *completion.context)) continue;
    if (!ShadowVolumeTest(data.worldBounds, casters)) continue;
    // Every candidate may survive, so the scratch block has to hold
    // ShadowTestingResults::BytesFor(entityCount) bytes.
    results->Entities()[kept++] = &entity;
  }
  FinishCullingJob(completion, &results->head, kept);
}

}  // namespace zyn
