#pragma once
// View volumes of the view being culled, in the scene's frame arena: their nodes come from
// the scene's arena allocator and both are rewound with the frame, never freed one by one.
//
//   zyn::ViewVolume* through = zyn::NewFrameViewVolume(scene);
//   if (through->BuildFromPortals(*from, &portal, 1, nullptr)) ...

namespace zyn {

class Scene;
struct ViewVolume;

/// An empty volume over the scene's arena allocator.
ViewVolume* NewFrameViewVolume(Scene& scene);

}  // namespace zyn
