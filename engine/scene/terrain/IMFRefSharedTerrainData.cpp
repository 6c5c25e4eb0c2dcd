/*
 * Ties a terrain group's entry to the use count inside a shared container: construction stores the
 * count's address in the entry, and instances that have a render instance take the entry's two
 * render values.
 */
#include "engine/scene/terrain/IMFRefSharedTerrainData.h"

#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/scene/cells/CellGroupData.h"

namespace zyn {

IMFRefSharedTerrainData::IMFRefSharedTerrainData(Scene* scene, SceneTerrainGroupEntry* entry, SceneCellGroup* group)
    : SharedTerrainContainer(scene), entry_(entry), group_(group) {
  // This replaces any address the entry held, which is why the destructor compares before it
  // clears.
  entry_->sharedData = &useCount_;
}

IMFRefSharedTerrainData::~IMFRefSharedTerrainData() {
  // The loaded entry outlives this object: it must not keep the address.
  if (entry_->sharedData.Get() == &useCount_) entry_->sharedData = nullptr;
}

void IMFRefSharedTerrainData::ApplyToInstance(SharedTerrainInstance& instance) {
  if (instance.record.renderInstance == nullptr) return;
  instance.record.renderInstance->SetFloatPair(entry_->renderValues[1], entry_->renderValues[0]);
}

}  // namespace zyn
