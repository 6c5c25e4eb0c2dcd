#pragma once
// The mix-in of a resource whose device data is written on the thread that draws: the
// resource queues itself with the render device, which runs Update once when it takes the
// next frame over (or the current one, when queued from the drawing side). A resource that
// is destroyed while queued must be taken out first (PCDX11RenderDevice::CancelDeferredUpdate).
//
//   class MyBuffer : public zyn::PCDX11DeferredUpdate {
//     void Update(zyn::PCDX11RenderDevice* device) override { ...write the device buffer... }
//   };
//   device->QueueDeferredUpdate(&buffer);          // once; again only after it ran

namespace zyn {

class PCDX11RenderDevice;

class PCDX11DeferredUpdate {
 public:
  /// Writes the device data; runs on the thread that takes the frame over.
  virtual void Update(PCDX11RenderDevice* device) = 0;

  // The device's list link and queued flag, under the device's deferred-update lock.
  PCDX11DeferredUpdate* nextUpdate = nullptr;
  bool updateQueued = false;

 protected:
  ~PCDX11DeferredUpdate() = default;
};

}  // namespace zyn
