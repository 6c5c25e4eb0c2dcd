#pragma once
// The AI middleware as the game drives it: its engine-side start with the registration of
// the navigation modules, the finish of its start-up, its per-frame step, and the level
// links of the current AI world (traversal links that markups such as ropes add to the
// navigation), and the area under a position. The slot's default is the navigation host
// (NavHost.h); the level links are kept here with their flags.
//
//   zyn::GetAIMiddleware().StartEngineSide(&RegisterNavigationModules);   // game start ...
//   zyn::GetAIMiddleware().FinishStart();                           // ... and its end
//   per in-game frame: zyn::GetAIMiddleware().Step(frameSeconds);
//   zyn::RegisterMarkupLevelLink(&rope, 1);    // level start
//   zyn::RemoveMarkupLevelLink(&rope);         // the rope goes

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct Markup;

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

/// The slot of the AI middleware in force (the navigation host unless a test put another in).
ServiceSlot<AIMiddleware>& AIMiddlewareSlot();
/// The AI middleware in force; never null.
AIMiddleware& GetAIMiddleware();

/// Links the markup into the current AI world with `flags`.
void RegisterMarkupLevelLink(const Markup* markup, uint32_t flags);
/// Removes the markup's link (nothing when it has none).
void RemoveMarkupLevelLink(const Markup* markup);
/// The flags of the markup's link, or -1 when it has none.
int64_t GetMarkupLevelLinkFlags(const Markup* markup);
/// Removes every link.
void ClearMarkupLevelLinks();
/// The AI layer's step once a restored level has loaded.
void RunAIPostLoadStep();
/// Post-load steps run so far.
uint32_t GetAIPostLoadSteps();

}  // namespace zyn
