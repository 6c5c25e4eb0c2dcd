#include "engine/navigation/AIMiddleware.h"

#include "engine/core/containers/SortedPairArray.h"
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
    zyn::GetNavAreaAtPosition(out, position, queryIndex, heightRange, anyArea);
  }
};

SortedPairArray<const Markup*, uint32_t>& Links() {
  static SortedPairArray<const Markup*, uint32_t> links;  // main thread only
  return links;
}
uint32_t g_postLoadSteps = 0;  // main thread only
}  // namespace

ServiceSlot<AIMiddleware>& AIMiddlewareSlot() {
  static HostedAIMiddleware hosted;
  static ServiceSlot<AIMiddleware> slot(hosted, ServiceDefault::kReal);
  return slot;
}

AIMiddleware& GetAIMiddleware() { return AIMiddlewareSlot().Get(); }

void RegisterMarkupLevelLink(const Markup* markup, uint32_t flags) {
  const SortedInsertResult at = Links().InsertUnique({markup, flags});
  Links()[at.position].value = flags;
}

void RemoveMarkupLevelLink(const Markup* markup) {
  const uint32_t at = Links().LowerBound(markup);
  if (at < Links().Count() && Links()[at].key == markup) Links().EraseRange(at, at + 1);
}

int64_t GetMarkupLevelLinkFlags(const Markup* markup) {
  const uint32_t* flags = Links().Find(markup);
  return flags != nullptr ? int64_t{*flags} : -1;
}

void ClearMarkupLevelLinks() { Links().EraseRange(0, Links().Count()); }

void RunAIPostLoadStep() { ++g_postLoadSteps; }
uint32_t GetAIPostLoadSteps() { return g_postLoadSteps; }

}  // namespace zyn
