/*
 * Keeps a CPU copy of constants and has an immutable device buffer made from it asynchronously.
 * The owner fills the copy before QueueCreation, since ASyncCreate reads it on the worker and
 * later changes do not reach the device buffer. The copy outlives the device, so the buffer can be
 * made again from it.
 */
#include "engine/render/dx11/constants/PCDX11StaticConstantBuffer.h"

#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/constants/PCDX11BufferCreation.h"

namespace zyn {

PCDX11StaticConstantBuffer::PCDX11StaticConstantBuffer(PCDX11DeviceManager* manager, int32_t registerCount)
    : PCDX11ConstantBuffer(registerCount), PCDX11AsyncCreateResource(manager) {
  data_ = static_cast<uint8_t*>(GameHeap().Alloc(static_cast<size_t>(GetByteSize()), kMemMisc));
  memset(data_, 0, static_cast<size_t>(GetByteSize()));
}

PCDX11StaticConstantBuffer::~PCDX11StaticConstantBuffer() {
  // Before the CPU copy goes: the worker may be reading it.
  CancelOrWaitForCreate();
  GameHeap().Free(data_);
  data_ = nullptr;
  if (buffer_ != nullptr) {
    GetManager()->QueueRelease(buffer_);
    buffer_ = nullptr;
  }
}

void PCDX11StaticConstantBuffer::QueueCreation() {
  // Set even when there is no device yet, so that OnCreateDevice makes the request later.
  creationQueued_ = true;
  if (GetManager()->GetDevice() != nullptr) RequestCreate(0);
}

platform::d3d::Resource* PCDX11StaticConstantBuffer::GetBuffer() {
  // The worker writes buffer_, so it is read only after the wait.
  WaitForCreate();
  return buffer_;
}

void PCDX11StaticConstantBuffer::ASyncCreate(uintptr_t) {
  const platform::d3d::BufferDescription description{static_cast<uint32_t>(GetByteSize()),
                                                     platform::d3d::kUsageImmutable,
                                                     platform::d3d::kBindConstantBuffer, 0, 0, 0};
  buffer_ = CreateLoggedBuffer(GetManager(), description, data_, "zyn::PCDX11StaticConstantBuffer::ASyncCreate");
}

bool PCDX11StaticConstantBuffer::OnCreateDevice() {
  // The tests keep a second creation from being queued over a finished or pending one.
  if (creationQueued_ && buffer_ == nullptr && !IsCreatePending()) RequestCreate(0);
  return true;
}

void PCDX11StaticConstantBuffer::OnDestroyDevice() {
  // Must precede the release, or the worker could still store a buffer after it.
  CancelOrWaitForCreate();
  platform::d3d::SafeRelease(buffer_);
}

}  // namespace zyn
