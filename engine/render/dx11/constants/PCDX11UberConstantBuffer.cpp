/*
 * Holds constants as a fixed part plus a part repeated per unit, and uploads just as many
 * registers as the current unit count needs. Setters write to a CPU copy sized for the largest
 * count; Update picks or creates the device buffer for the current count, copies the used bytes
 * and binds it when it was newly picked. Buffers for earlier counts are kept, so switching back
 * and forth creates nothing new. A null buffer_ means that the next Update has to pick and bind
 * again.
 */
#include "engine/render/dx11/constants/PCDX11UberConstantBuffer.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/constants/PCDX11BufferCreation.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

// The table has one slot more than maxUnits, so that the unit count itself is the index. The
// current count starts at the maximum, which makes the first upload cover the whole copy unless
// SetCurrentUnits lowers it.
PCDX11UberConstantBuffer::PCDX11UberConstantBuffer(PCDX11DeviceManager* manager, int32_t fixedRegisters,
                                                   int32_t registersPerUnit, int32_t maxUnits)
    : PCDX11ConstantBuffer(fixedRegisters + registersPerUnit * maxUnits),
      manager_(manager),
      fixedRegisters_(fixedRegisters),
      registersPerUnit_(registersPerUnit),
      maxUnits_(maxUnits),
      currentUnits_(maxUnits),
      buffersByUnits_(static_cast<size_t>(maxUnits) + 1, nullptr) {
  data_ = static_cast<uint8_t*>(GameHeap().Alloc(static_cast<size_t>(GetByteSize()), kMemMisc));
  memset(data_, 0, static_cast<size_t>(GetByteSize()));
}

PCDX11UberConstantBuffer::~PCDX11UberConstantBuffer() {
  ReleaseDeviceBuffers();
  GameHeap().Free(data_);
}

void PCDX11UberConstantBuffer::SetStageSlots(int32_t vertex, int32_t hull, int32_t domain, int32_t pixel) {
  vertexSlot_ = vertex;
  hullSlot_ = hull;
  domainSlot_ = domain;
  pixelSlot_ = pixel;
}

void PCDX11UberConstantBuffer::SetCurrentUnits(int32_t units) {
  if (units < 1) units = 1;
  if (units > maxUnits_) units = maxUnits_;
  if (units == currentUnits_) return;
  currentUnits_ = units;
  buffer_ = nullptr;  // still listed: the next Update picks it again for its count
}

// The limit is the full register count, not the current one: values for units beyond the current
// count stay in the copy and are uploaded once the count grows.
void PCDX11UberConstantBuffer::SetRegister(int32_t index, const float values[4]) {
  if (index < 0 || index >= GetRegisterCount()) return;
  memcpy(data_ + static_cast<size_t>(index) * kConstantRegisterBytes, values, kConstantRegisterBytes);
}

const float* PCDX11UberConstantBuffer::GetRegister(int32_t index) const {
  if (index < 0 || index >= GetRegisterCount()) return nullptr;
  return reinterpret_cast<const float*>(data_ + static_cast<size_t>(index) * kConstantRegisterBytes);
}

uint32_t PCDX11UberConstantBuffer::UsedBytes() const {
  // With 4 fixed registers, 3 per unit and 2 units this is 10 registers, or 160 bytes.
  return static_cast<uint32_t>(registersPerUnit_ * currentUnits_ + fixedRegisters_) * kConstantRegisterBytes;
}

void PCDX11UberConstantBuffer::AllocBuffers() {
  if (buffer_ != nullptr) return;
  // A reference into the table, so the assignment below also stores the new buffer for later use
  // of this count.
  platform::d3d::Resource*& made = buffersByUnits_[static_cast<size_t>(currentUnits_)];
  if (made == nullptr) {
    const platform::d3d::BufferDescription description{UsedBytes(), platform::d3d::kUsageDynamic,
                                                       platform::d3d::kBindConstantBuffer,
                                                       platform::d3d::kCpuAccessWrite, 0, 0};
    made = CreateLoggedBuffer(manager_, description, nullptr, "zyn::PCDX11UberConstantBuffer::AllocBuffers");
    if (made == nullptr) return;
    allBuffers_.push_back(made);
  }
  buffer_ = made;
}

void PCDX11UberConstantBuffer::Update(platform::d3d::DeviceContext* context, bool tessellation) {
  // Read before AllocBuffers, which sets buffer_ and would hide that the buffer is newly picked.
  const bool wasCurrent = buffer_ != nullptr;
  AllocBuffers();
  if (buffer_ == nullptr) return;
  platform::d3d::MappedSubresource mapped{};
  if (platform::d3d::Succeeded(context->Map(buffer_, 0, platform::d3d::kMapWriteDiscard, 0, &mapped))) {
    // Discard drops the old contents, so the used range is copied in full each time, even if a
    // single register changed.
    memcpy(mapped.data, data_, UsedBytes());
    context->Unmap(buffer_, 0);
  } else {
    // The copy is skipped instead of written through a null destination.
    Log("zyn::PCDX11UberConstantBuffer::Update map failure. This will crash.");
  }
  // The same buffer is still bound from the Update that picked it; changed stage slots therefore
  // take effect only when a buffer is picked again.
  if (wasCurrent) return;
  using platform::d3d::ShaderStage;
  // A negative slot means that the stage does not get the buffer.
  if (vertexSlot_ >= 0) context->SetConstantBuffer(ShaderStage::Vertex, static_cast<uint32_t>(vertexSlot_), buffer_);
  if (tessellation) {
    if (hullSlot_ >= 0) context->SetConstantBuffer(ShaderStage::Hull, static_cast<uint32_t>(hullSlot_), buffer_);
    if (domainSlot_ >= 0) {
      context->SetConstantBuffer(ShaderStage::Domain, static_cast<uint32_t>(domainSlot_), buffer_);
    }
  }
  if (pixelSlot_ >= 0) context->SetConstantBuffer(ShaderStage::Pixel, static_cast<uint32_t>(pixelSlot_), buffer_);
}

void PCDX11UberConstantBuffer::ReleaseDeviceBuffers() {
  // Each buffer is released once through this list; the table and buffer_ hold the same pointers
  // and are only nulled. The CPU copy stays, so a later Update can make the buffers again.
  for (platform::d3d::Resource*& made : allBuffers_) platform::d3d::SafeRelease(made);
  allBuffers_.clear();
  for (platform::d3d::Resource*& made : buffersByUnits_) made = nullptr;
  buffer_ = nullptr;
}

}  // namespace zyn
