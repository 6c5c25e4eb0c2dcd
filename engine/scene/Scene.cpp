#include "engine/scene/Scene.h"

#include "engine/core/FatalError.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/jobs/ScratchAllocator.h"

namespace zyn {

namespace {

/// The allocator the scene's own view volumes take their nodes from.
DefaultCullingAllocator& VolumeNodeAllocator() {
  static DefaultCullingAllocator allocator;
  return allocator;
}

}  // namespace

void Scene::THAlloc::VirtualAlloc::Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t) {
  LinearArena& arena = scene_->frameArena_;
  const uint32_t rounded = count > UINT32_MAX - (kArenaCountStep - 1) ? count : (count + kArenaCountStep - 1) & ~(kArenaCountStep - 1);
  const uint32_t bytes = CullingArenaBytes(elementSize, rounded, arena.name);
  const size_t left = static_cast<size_t>(arena.begin + arena.size - arena.current);
  if (bytes > left) FatalError("%s exhausted: %u bytes asked, %zu of %u left\n", arena.name, bytes, left, arena.size);
  array->data = arena.current;
  array->capacity = rounded;
  arena.current += bytes;
}

Scene::Scene(CommonRenderDevice* device)
    : device_(device),
      frameArena_(kFrameArenaBytes, 0, 0, nullptr, "zynScene", 0),
      jobArena_(kJobArenaBytes, 0, 0, nullptr, "zynSceneJob", 0),
      arenaAllocator_(this),
      jobAllocator_(&jobArena_) {
  for (ViewVolume& volume : viewVolumes_) {
    volume = ViewVolume{};
    volume.Init(&VolumeNodeAllocator());
  }
}

Scene::~Scene() {
  SceneRegistry::Unregister(this);
  for (uint32_t i = kViewVolumes; i-- > 0;) viewVolumes_[i].ReleaseNodes();
}

void Scene::Release() { delete this; }

size_t Scene::LowerBoundId(uint16_t id) const {
  size_t lo = 0, hi = idMap_.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (idMap_[mid].id < id) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void* Scene::FindById(uint16_t id) const {
  const size_t at = LowerBoundId(id);
  return at < idMap_.size() && idMap_[at].id == id ? idMap_[at].entry : nullptr;
}

void Scene::RegisterId(uint16_t id, void* entry) {
  const size_t at = LowerBoundId(id);
  if (at < idMap_.size() && idMap_[at].id == id) {
    idMap_[at].entry = entry;
    return;
  }
  idMap_.insert(idMap_.begin() + static_cast<std::ptrdiff_t>(at), IdEntry{id, entry});
}

void Scene::UnregisterId(uint16_t id) {
  const size_t at = LowerBoundId(id);
  if (at < idMap_.size() && idMap_[at].id == id) idMap_.erase(idMap_.begin() + static_cast<std::ptrdiff_t>(at));
}

bool Scene::MarkLinksDirty() {
  const bool was = linksDirty_;
  linksDirty_ = true;
  return was;
}

Scene* SceneFactory::Create(CommonRenderDevice* device, const SceneKey& key) {
  auto* scene = new Scene(device);
  if (key.IsNone()) {
    SceneRegistry::AddUnkeyed(scene);
  } else {
    *SceneRegistry::FindOrInsert(key) = scene;
  }
  return scene;
}

SceneFactory* CreateSceneFactory() {
  static SceneFactory* factory = new SceneFactory;
  return factory;
}

}  // namespace zyn
