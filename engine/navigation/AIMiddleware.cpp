/*
 * Forwards the middleware calls to the static NavHost functions and hands the implementation out
 * through a service slot. GetAIMiddleware asks the slot anew on each call instead of keeping a
 * reference. The post-load counter stands apart from the slot.
 */
#include "engine/navigation/AIMiddleware.h"

#include "bfx/planner/search/AreaFilter.h"
#include "engine/navigation/NavGameCalls.h"
#include "engine/navigation/host/NavHost.h"

namespace zyn {
namespace {

// The game's middleware: the navigation host.
class HostedAIMiddleware final : public AIMiddleware {
 public:
  void StartEngineSide(AITypeRegistration registerTypes) override { NavHost::Create(registerTypes); }
  void FinishStart() override { NavHost::FinishStartup(); }
  void Step(float frameSeconds) override { NavHost::Step(frameSeconds); }
  void GetNavAreaAtPosition(bfx::AreaHandle* out, const Vector3& position, uint32_t queryIndex,
                            float heightRange) override {
    const bfx::AreaFilter anyArea;
    // The zyn:: prefix is needed: the bare name would find this member, which hides the free
    // function.
    zyn::GetNavAreaAtPosition(out, position, queryIndex, heightRange, anyArea);
  }
};


uint32_t g_postLoadSteps = 0;  // main thread only

}  // namespace

ServiceSlot<AIMiddleware>& AIMiddlewareSlot() {
  // Constructed before the slot that is given it, and so destroyed after it.
  static HostedAIMiddleware hosted;
  static ServiceSlot<AIMiddleware> slot(hosted, ServiceDefault::kReal);
  return slot;
}

AIMiddleware& GetAIMiddleware() { return AIMiddlewareSlot().Get(); }

void RunAIPostLoadStep() { ++g_postLoadSteps; }
uint32_t GetAIPostLoadSteps() { return g_postLoadSteps; }

}  // namespace zyn
