#pragma once
// View volumes that lights carry and cell records keep, on the heap: made with one use,
// held by each further user, deleted when the last use goes.
//
//   zyn::ViewVolume* through = zyn::NewHeapViewVolume();
//   if (through->BuildFromPortals(*from, &portal, 1, nullptr)) target->PropagateLight(light, path, through);
//   zyn::ReleaseViewVolume(through);

namespace zyn {

struct ViewVolume;

/// An empty volume over the shared culling allocator, with one use.
ViewVolume* NewHeapViewVolume();
/// A copy of the volume with one use.
ViewVolume* CopyHeapViewVolume(const ViewVolume& source);
void HoldViewVolume(ViewVolume* volume);
/// Gives one use up; the last one frees the volume.
void ReleaseViewVolume(ViewVolume* volume);

}  // namespace zyn
