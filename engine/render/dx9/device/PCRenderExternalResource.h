#pragma once
// The Direct3D 9 back end's name for an object in the render device's deferred release chain:
// the device destroys it two frames after its release, once no frame in flight can still
// draw with it. Both back ends share the one chain and its release rule.
//
//   void MyResource::Release() { QueueRelease(); }   // instead of delete this

#include "engine/render/resources/RenderResource.h"

namespace zyn {

using PCRenderExternalResource = RenderExternalResource;

}  // namespace zyn
