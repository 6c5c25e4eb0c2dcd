#pragma once
// View volumes of the view being culled, in the scene's frame arena: their nodes come from
// the scene's arena allocator and both are rewound with the frame, never freed one by one.
//
//   zyn::ViewVolume* through = zyn::NewFrameViewVolume(scene);
//   if (through->BuildFromPortals(*from, &portal, 1, nullptr)) ...
//   zyn::ViewVolume* cut = zyn::CopyToFrameViewVolume(scene, *lasting);

namespace zyn {

class Scene;
struct ViewVolume;

/// An empty volume over the scene's arena allocator.
ViewVolume* NewFrameViewVolume(Scene& scene);
/// A copy of `source` whose nodes come from the scene's arena allocator whatever `source`'s
/// came from: a frame volume is never released, so nodes of a lasting allocator would be lost.
ViewVolume* CopyToFrameViewVolume(Scene& scene, const ViewVolume& source);

}  // namespace zyn
