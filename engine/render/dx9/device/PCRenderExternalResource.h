#pragma once
// The Direct3D 9 back end's part of a released object in the render device's deferred
// release chain: the device destroys it two frames after its release, once no frame in
// flight can still draw with it.
//
//   void MyResource::Release() { QueueRelease(); }   // instead of delete this

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class PCRenderExternalResource : public RenderExternalResource {
 public:
  ~PCRenderExternalResource() override = default;

 protected:
  /// Appends the object to the render device's current release chain; with no render device
  /// nothing can be drawing it, and it is destroyed at once.
  void QueueRelease() {
    if (g_renderDevice != nullptr) {
      g_renderDevice->QueueRelease(this);
    } else {
      delete this;
    }
  }
};

}  // namespace zyn
