#pragma once
// The engine's shared constants (per frame, per instance, skinning): a CPU copy of fixed
// registers plus per-unit registers for up to maxUnits instances, uploaded whole-used-part
// through a discard map. One device buffer is kept per unit count, so changing the instance
// count picks the buffer made for that count instead of making one again. The state manager
// owns eight of these and binds them to fixed stage slots.
//
//   zyn::PCDX11UberConstantBuffer instance(manager, 0, 12, 12);
//   instance.SetStageSlots(0, 0, 0, 0);
//   instance.SetCurrentUnits(3);
//   instance.SetRegister(0, values);
//   instance.Update(context, tessellation);   // binds it when it became current

#include <cstdint>
#include <vector>

#include "engine/render/dx11/constants/PCDX11ConstantBuffer.h"

namespace platform::d3d {
class DeviceContext;
}

namespace zyn {

class PCDX11DeviceManager;

/// A stage slot that the buffer is not bound to.
constexpr int32_t kUberSlotUnbound = -1;

/// The shape and stage slots of one of the state manager's uber constant buffers.
struct UberConstantBufferLayout {
  int32_t fixedRegisters;
  int32_t registersPerUnit;
  int32_t maxUnits;
  int32_t vertexSlot;
  int32_t pixelSlot;
  int32_t hullSlot;
  int32_t domainSlot;
};

/// The eight uber constant buffers in the order the state manager makes them; 0, 3, 4 and 6
/// hold one set of registers per instance.
constexpr int32_t kUberConstantBufferCount = 8;
constexpr int32_t kMaxInstanceUnits = 12;
constexpr UberConstantBufferLayout kUberConstantBufferLayouts[kUberConstantBufferCount] = {
    {0, 12, 12, 0, 0, 0, 0},
    {15, 0, 1, kUberSlotUnbound, 1, kUberSlotUnbound, kUberSlotUnbound},
    {85, 0, 1, 2, 2, 2, 2},
    {0, 168, 12, 1, kUberSlotUnbound, kUberSlotUnbound, kUberSlotUnbound},
    {0, 24, 12, 5, 5, kUberSlotUnbound, kUberSlotUnbound},
    {7, 0, 1, 6, 6, kUberSlotUnbound, kUberSlotUnbound},
    {0, 2, 12, kUberSlotUnbound, kUberSlotUnbound, 1, 1},
    {0, 168, 1, 7, kUberSlotUnbound, kUberSlotUnbound, kUberSlotUnbound},
};

class PCDX11UberConstantBuffer final : public PCDX11ConstantBuffer {
 public:
  /// The CPU copy holds fixed + perUnit x maxUnits registers, zeroed; currentUnits starts at maxUnits.
  PCDX11UberConstantBuffer(PCDX11DeviceManager* manager, int32_t fixedRegisters, int32_t registersPerUnit,
                           int32_t maxUnits);
  /// Releases every device buffer it made.
  ~PCDX11UberConstantBuffer() override;

  /// The constant-buffer slots of the vertex, hull, domain and pixel stages (kUberSlotUnbound: none).
  void SetStageSlots(int32_t vertex, int32_t hull, int32_t domain, int32_t pixel);
  /// The units in use (1..maxUnits); a change drops the current buffer, not releasing it.
  void SetCurrentUnits(int32_t units);
  int32_t GetCurrentUnits() const { return currentUnits_; }
  /// Stores four floats in a register of the CPU copy (nothing outside it).
  void SetRegister(int32_t index, const float values[4]);
  /// The CPU copy of a register (four floats); null outside the buffer.
  const float* GetRegister(int32_t index) const;
  /// Makes current the buffer of the current unit count, made when there is none.
  void AllocBuffers();
  /// Uploads the used registers; binds the buffer to its stage slots when it was not current
  /// before (hull and domain only with tessellation on).
  void Update(platform::d3d::DeviceContext* context, bool tessellation);
  /// The current buffer (null until Update, or after a unit change).
  platform::d3d::Resource* GetBuffer() override { return buffer_; }
  /// Device buffers made so far.
  size_t GetDeviceBufferCount() const { return allBuffers_.size(); }
  /// Releases every device buffer (the device goes); the CPU copy stays.
  void ReleaseDeviceBuffers();

 private:
  uint32_t UsedBytes() const;

  PCDX11DeviceManager* manager_;
  int32_t fixedRegisters_;
  int32_t registersPerUnit_;
  int32_t maxUnits_;
  int32_t currentUnits_;
  std::vector<platform::d3d::Resource*> buffersByUnits_;  // index: unit count
  std::vector<platform::d3d::Resource*> allBuffers_;
  int32_t vertexSlot_ = kUberSlotUnbound;
  int32_t hullSlot_ = kUberSlotUnbound;
  int32_t domainSlot_ = kUberSlotUnbound;
  int32_t pixelSlot_ = kUberSlotUnbound;
};

}  // namespace zyn
