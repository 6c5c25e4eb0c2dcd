/*
 * Places a view volume in frame-arena bytes, gives it default values, then hands it the scene's
 * node allocator.
 */
#include "engine/scene/visibility/FrameViewVolume.h"

#include "engine/scene/Scene.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

ViewVolume* NewFrameViewVolume(Scene& scene) {
  // TakeArenaBytes does not clear the block, so the default value is assigned before Init.
  auto* volume = TakeArenaBlock<ViewVolume>(scene.FrameArena());
  *volume = ViewVolume{};
  volume->Init(&scene.ArenaAllocator());
  return volume;
}

ViewVolume* CopyToFrameViewVolume(Scene& scene, const ViewVolume& source) {
  auto* volume = TakeArenaBlock<ViewVolume>(scene.FrameArena());
  *volume = ViewVolume{};
  // The allocator goes in with the copy, without an Init call first.
  volume->CopyFrom(source, &scene.ArenaAllocator());
  return volume;
}

}  // namespace zyn
