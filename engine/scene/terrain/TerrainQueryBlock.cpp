/*
 * Provides the slot's default filler, which ignores the cell, instance and mask and resets the
 * caller's query, so nothing from an earlier use remains in it.
 */
#include "engine/scene/terrain/TerrainQueryBlock.h"

namespace zyn {

namespace {

class LeastTerrainQueryBlock final : public TerrainQueryBlock {
 public:
  void Fill(const SceneCell*, const SceneTerrainInstance&, uint32_t, TerrainCallbackQuery* query) override {
    *query = TerrainCallbackQuery{};
  }
};

}  // namespace

ServiceSlot<TerrainQueryBlock>& TerrainQueryBlockSlot() {
  static LeastTerrainQueryBlock least;
  static ServiceSlot<TerrainQueryBlock> slot(least);
  return slot;
}

}  // namespace zyn
