#pragma once
// One space's 2D planner: its navigation mesh in 32 layers of tiles.
//
//   bfx::PlannerLayer* layer = planner->GetLayer(0);
//   if (layer != nullptr) ... layer->GetTile(slot) ...

#include <cstdint>

#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class NavTile;
class PlannerLayer;
struct MeshChunk;

class Planner final : public SpaceComponent {
 public:
  static constexpr uint32_t kLayerCount = 32;

  explicit Planner(Space* space);
  /// Leaves the planner instance's list and destroys its layers.
  ~Planner() override;
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  Space* GetSpace() const override { return space_; }
  /// The layer, or null until it receives a tile (or for an index of 32 or more).
  PlannerLayer* GetLayer(uint32_t index) const { return index < kLayerCount ? layers_[index] : nullptr; }
  /// The layer, made when it does not exist yet.
  PlannerLayer* GetOrCreateLayer(uint32_t index);
  /// The tile placed from `chunk`, searched over the layers in order, or null.
  NavTile* FindTileOfChunk(const MeshChunk* chunk) const;

 private:
  Space* space_;
  PlannerLayer* layers_[kLayerCount] = {};
};

}  // namespace bfx
