#pragma once
// The AI middleware's level links of the current AI world: traversal links that markups
// such as ropes add to the navigation. Navigation is not built yet: the least world
// keeps the linked markups with their flags.
//
//   zyn::RegisterMarkupLevelLink(&rope, 1);    // level start
//   zyn::RemoveMarkupLevelLink(&rope);         // the rope goes

#include <cstdint>

namespace zyn {

struct Markup;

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
