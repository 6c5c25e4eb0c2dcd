#pragma once
// The shared terrain of a terrain group attached to a cell group: a container whose
// instances' render instances take the terrain group's two render values, with a use count
// whose address the terrain-group entry keeps.
//
//   auto* data = new zyn::IMFRefSharedTerrainData(scene, entry, group);   // entry's slot set
//   group->PlaceSharedInstances(data);

#include <cstdint>

#include "engine/scene/terrain/SharedTerrainContainer.h"

namespace zyn {

class SceneCellGroup;
struct SceneTerrainGroupEntry;

class IMFRefSharedTerrainData final : public SharedTerrainContainer {
 public:
  /// Use count 1; the entry's slot receives the use count's address.
  IMFRefSharedTerrainData(Scene* scene, SceneTerrainGroupEntry* entry, SceneCellGroup* group);
  /// Clears the entry's slot when it still names this object.
  ~IMFRefSharedTerrainData() override;

  /// The entry's value at byte 92, then the one at byte 88, to the render instance.
  void ApplyToInstance(SharedTerrainInstance& instance) override;

  SceneTerrainGroupEntry* GetEntry() const { return entry_; }
  SceneCellGroup* GetGroup() const { return group_; }
  uint32_t GetUseCount() const { return useCount_; }

 private:
  uint32_t useCount_ = 1;
  uint32_t spare_ = 0;
  SceneTerrainGroupEntry* entry_;
  SceneCellGroup* group_;
};

}  // namespace zyn
