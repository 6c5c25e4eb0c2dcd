#pragma once
// The AI middleware as the game drives it: its engine-side start with the registration of
// the navigation modules, the finish of its start-up, its per-frame step and the area under
// a position. The slot's default is the navigation host (NavHost.h); the links of markup
// objects such as ropes are the unit navigation's (UnitNavigation.h).
//
//   zyn::GetAIMiddleware().StartEngineSide(&RegisterNavigationModules);   // game start ...
//   zyn::GetAIMiddleware().FinishStart();                           // ... and its end
//   per in-game frame: zyn::GetAIMiddleware().Step(frameSeconds);

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// The game's registration of the navigation modules, run by the engine-side start.
using AITypeRegistration = void (*)();

class AIMiddleware {
 public:
  virtual ~AIMiddleware() = default;
  /// Starts the engine side and runs the game's module registration.
  virtual void StartEngineSide(AITypeRegistration registerTypes) = 0;
  /// Finishes the start-up once the game has started.
  virtual void FinishStart() = 0;
  /// The per-frame step with the frame's seconds.
  virtual void Step(float frameSeconds) = 0;
  /// The navigation area on planner layer `queryIndex` within `heightRange` of `position`,
  /// with the default query filter, into `out` (a counted reference); none there leaves `out`
  /// naming no area.
  virtual void GetNavAreaAtPosition(bfx::AreaHandle* out, const Vector3& position, uint32_t queryIndex,
                                    float heightRange) = 0;
};

/// A height range for `GetNavAreaAtPosition` that takes an area at any height.
inline constexpr float kNavAreaAnyHeight = 3.4028235e38f;

/// The slot of the AI middleware in force (the navigation host unless a test put another in).
ServiceSlot<AIMiddleware>& AIMiddlewareSlot();
/// The AI middleware in force; never null.
AIMiddleware& GetAIMiddleware();

/// The AI layer's step once a restored level has loaded.
void RunAIPostLoadStep();
/// Post-load steps run so far.
uint32_t GetAIPostLoadSteps();

}  // namespace zyn
