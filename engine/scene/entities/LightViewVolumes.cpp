/*
 * Hand-kept use counts for heap view volumes: making or copying one gives the caller a single use,
 * holding adds another, and the release that brings the count to zero frees nodes, then object.
 */
#include "engine/scene/entities/LightViewVolumes.h"

#include "engine/scene/culling/CullingArray.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

ViewVolume* NewHeapViewVolume() {
  auto* volume = new ViewVolume{};
  volume->Init(&DefaultCullingAllocator::Shared());
  volume->useCount = 1;
  return volume;
}

ViewVolume* CopyHeapViewVolume(const ViewVolume& source) {
  ViewVolume* volume = NewHeapViewVolume();
  volume->CopyFrom(source);
  volume->useCount = 1;
  return volume;
}

void HoldViewVolume(ViewVolume* volume) { ++volume->useCount; }

void ReleaseViewVolume(ViewVolume* volume) {
  if (--volume->useCount > 0) return;
  volume->ReleaseNodes();
  delete volume;
}

}  // namespace zyn
