#pragma once
// The query block the scene hands the terrain callback for one terrain instance: which cell
// holds it, the instance's words, bounds and matrix, and the draw mask it is asked under.
// The scene fills it before the callback's draw query and confirmation; tests put their own
// filler in the slot.
//
//   zyn::TerrainCallbackQuery query;
//   zyn::GetTerrainQueryBlock().Fill(cell, record, mask, &query);
//   if (callback->PrepareNode(query, draw) && callback->PrepareNodeBlend(query)) ...
//
// Called on the scene's thread only.

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/world/terrain/TerrainNodes.h"

namespace zyn {

class SceneCell;
struct SceneTerrainInstance;

class TerrainQueryBlock {
 public:
  virtual ~TerrainQueryBlock() = default;
  /// Fills the query for the instance of the cell (null for shared terrain) under the mask.
  virtual void Fill(const SceneCell* cell, const SceneTerrainInstance& instance, uint32_t mask,
                    TerrainCallbackQuery* query) = 0;
};

/// The filler's slot. Its default, until the instance's own words are laid into the block,
/// names no node, so the engine's callback draws every instance, whatever the mask.
ServiceSlot<TerrainQueryBlock>& TerrainQueryBlockSlot();
inline TerrainQueryBlock& GetTerrainQueryBlock() { return TerrainQueryBlockSlot().Get(); }

}  // namespace zyn
