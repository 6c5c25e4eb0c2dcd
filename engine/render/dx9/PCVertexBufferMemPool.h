#pragma once
// Per-frame vertex memory: chains of dynamic, write-only vertex buffers, locked with discard
// at their first use in a frame and written in order, so the driver never waits for the GPU.
// Each frame slot has its own chain; a chain grows by whole buffers only when a frame needs
// more. Pointers handed out are valid until the slot's NextFrame.
//
//   platform::d3d::Buffer9* buffer = nullptr;
//   uint32_t offset = 0;
//   void* bits = pool.Alloc(stride * count, stride, &buffer, &offset);   // null: draw nothing
//   ... fill, SetStreamSource(0, buffer, 0, stride), base vertex offset / stride ...
//   pool.NextFrame();                                                    // at the frame's end

#include <cstdint>
#include <vector>

#include "engine/render/dx9/PCInternalResource.h"

namespace platform::d3d {
class Buffer9;
}

namespace zyn {

/// Bytes of each buffer of the render device's pools.
constexpr uint32_t kFrameVertexPoolBytes = 0x80000;
/// Usage of the dynamic buffers; without the write-only bit under software vertex processing.
constexpr uint32_t kDynamicBufferUsage = 0x208;
constexpr uint32_t kDynamicBufferUsageSoftware = 0x200;
/// The device behaviour flag of software vertex processing.
constexpr uint32_t kSoftwareVertexProcessing9 = 0x20;

/// The usage of dynamic buffers on the manager's device.
uint32_t DynamicBufferUsage(const PCDeviceManager* manager);

class PCVertexBufferMemPool final : public PCInternalResource {
 public:
  /// `slots` chains of `bufferSize`-byte buffers (0 slots means 1), one buffer each to start.
  PCVertexBufferMemPool(PCDeviceManager* manager, uint32_t bufferSize, uint32_t slots);
  ~PCVertexBufferMemPool() override;

  /// `bytes` at a multiple of `alignment` in this slot's chain: the write pointer, with the
  /// buffer and the offset into it; null (buffer none, offset 0) when the request is larger
  /// than a buffer or no buffer could be locked.
  void* Alloc(uint32_t bytes, uint32_t alignment, platform::d3d::Buffer9** buffer, uint32_t* offset);
  /// Unlocks and rewinds this slot's chain and moves to the next slot.
  void NextFrame();

  uint32_t GetBufferSize() const { return bufferSize_; }
  uint32_t GetCurrentSlot() const { return currentSlot_; }
  /// Buffers in a slot's chain.
  uint32_t CountNodes(uint32_t slot) const;

  /// Makes a buffer for every node.
  bool OnCreateDevice() override;
  /// Unlocks and releases every buffer; positions return to 0.
  void OnReleaseDevice() override;

 private:
  struct Node {
    platform::d3d::Buffer9* buffer = nullptr;
    uint8_t* locked = nullptr;
    uint32_t position = 0;
    Node* next = nullptr;
  };
  bool MakeBuffer(Node* node);
  Node* Append(Node* last);

  uint32_t bufferSize_;
  Node* current_ = nullptr;
  std::vector<Node*> slots_;  // the first node of each slot's chain
  uint32_t currentSlot_ = 0;
};

}  // namespace zyn
