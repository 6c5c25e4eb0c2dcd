#pragma once
// Constants that do not change: the owner fills the CPU copy once, then the device
// manager's worker makes an immutable device buffer from it. GetBuffer waits for a creation
// still queued (moving it to the front); destroying the buffer cancels a queued creation, or
// waits for one the worker has taken, and hands the device buffer to the release ring.
//
//   zyn::PCDX11StaticConstantBuffer constants(manager, 2);
//   memcpy(constants.GetData(), registers, 32);
//   constants.QueueCreation();
//   ...
//   context->SetConstantBuffer(stage, 3, constants.GetBuffer());

#include <cstdint>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/constants/PCDX11ConstantBuffer.h"

namespace zyn {

class PCDX11StaticConstantBuffer final : public PCDX11ConstantBuffer, public PCDX11AsyncCreateResource {
 public:
  /// A zeroed CPU copy of `registerCount` registers; no device buffer yet.
  PCDX11StaticConstantBuffer(PCDX11DeviceManager* manager, int32_t registerCount);
  ~PCDX11StaticConstantBuffer() override;

  /// Queues the device buffer's creation from the CPU copy (which the buffer keeps).
  void QueueCreation();
  /// Waits for a pending creation; null when it failed or was never queued.
  platform::d3d::Resource* GetBuffer() override;
  /// Worker thread: the immutable buffer from the CPU copy.
  void ASyncCreate(uintptr_t argument) override;
  /// A device made again makes the buffer again, when it had been queued before.
  bool OnCreateDevice() override;
  /// The device goes: the creation is cancelled or waited for and the buffer released.
  void OnDestroyDevice() override;

 private:
  bool creationQueued_ = false;
};

}  // namespace zyn
