#include "engine/navigation/host/NavHost.h"

#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/probes/ProbeService.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "engine/core/FatalError.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/navigation/debug/ZYNRenderer.h"
#include "engine/navigation/host/BFXWarningLogDevice.h"
#include "engine/navigation/host/ZYNCollider.h"

namespace zyn::NavHost {
namespace {

// The middleware runs the step on its worker at its own priority.
constexpr int32_t kStepPriority = -1;

BFXWarningLogDevice g_warningLog;
void* g_block = nullptr;             // taken once, kept for the life of the process
ZYNRenderer* g_renderer = nullptr;   // made once, never destroyed
bfx::WorkerParams g_stepSettings;
bfx::ProbeBatchEntry g_probeBatch[kProbeBatchSize];  // main thread only

}  // namespace

void Create(ModuleRegistration registerModules) {
  if (bfx::g_system != nullptr) return;
  if (g_block == nullptr) g_block = GameHeap().Alloc(kMiddlewareBlockSize, kMemMisc);
  if (g_block == nullptr) FatalError("Navigation: no memory for the middleware's %zu-byte block", kMiddlewareBlockSize);
  bfx::SystemParams params;
  params.worldScale = kWorldScale;
  params.upAxis = kUpAxisZ;
  params.collectMemoryStats = false;
  bfx::CreateSystem(g_block, kMiddlewareBlockSize, params, nullptr);
  bfx::SetWarningLog(&g_warningLog);
  // Kept for the middleware's debug drawing, which stays off: nothing hands it the renderer.
  if (g_renderer == nullptr) g_renderer = new ZYNRenderer();
  g_stepSettings.explicitPriority = true;
  g_stepSettings.priority = kStepPriority;
  bfx::SetCollider(nullptr);
  bfx::SetProbesDeferred(true);
  bfx::SetMulticore(bfx::MulticoreWanted());  // on, unless the setting asks for synchronous steps
  if (registerModules != nullptr) {
    registerModules();
  } else {
    bfx::RegisterPlanner();
  }
}

void FinishStartup() {
  if (bfx::GetDefaultSpace() != nullptr) return;
  bfx::Start();
  constexpr uint32_t kLayerBits = 32;
  bfx::GetPlannerInstance()->debugOptions->layerMask = 1u << (kPlannerDebugLayer % kLayerBits);
}

void Step(float dt) {
  ServiceRayProbes();
  bfx::Simulate(dt, &g_stepSettings);
}

void ServiceRayProbes() {
  bfx::Collider& collider = NavColliderSlot().Get();
  int32_t taken = 0;
  do {
    taken = bfx::GetPendingProbes(g_probeBatch, kProbeBatchSize);
    for (int32_t i = 0; i < taken; ++i) {
      bfx::ProbeBatchEntry& entry = g_probeBatch[i];
      constexpr uint32_t kNoContext = 0;
      entry.hit = collider.CastRay(kNoContext, entry.start, &entry.resultPoint);
    }
    if (taken > 0) bfx::SubmitProbeResults(g_probeBatch, taken);
  } while (taken == kProbeBatchSize);
}

const bfx::WorkerParams& StepSettings() { return g_stepSettings; }

bfx::Renderer* GetRenderer() { return g_renderer; }

}  // namespace zyn::NavHost
