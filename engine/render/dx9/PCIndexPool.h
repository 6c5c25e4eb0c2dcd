#pragma once
// Per-frame 16-bit indices: a chain of dynamic index buffers of 65,535 indices each, locked
// with discard at their first use in a frame. Each request becomes a PCDynamicIndexBuffer in
// the frame memory the render device hands the pool at the start of the frame.
//
//   pool.SetFrameAllocator(&frameArena);
//   zyn::PCDynamicIndexBuffer* indices = pool.Alloc(count);   // null: draw nothing
//   ... fill indices->GetWritePointer() ...
//   pool.NextFrame();

#include <cstdint>

#include "engine/render/dx9/PCInternalResource.h"

namespace platform::d3d {
class Buffer9;
}

namespace zyn {

class LinearArena;
class PCDynamicIndexBuffer;

/// Indices of each buffer of the chain, and the nodes the render device starts with.
constexpr uint32_t kIndexPoolBufferIndices = 0xFFFF;
constexpr uint32_t kRenderDeviceIndexPoolNodes = 16;

class PCIndexPool final : public PCInternalResource {
 public:
  /// A chain of `nodes` buffers to start (0 means 1).
  PCIndexPool(PCDeviceManager* manager, uint32_t nodes);
  ~PCIndexPool() override;

  /// Where this frame's index-buffer records go (none until set; NextFrame forgets it).
  void SetFrameAllocator(LinearArena* frame) { frame_ = frame; }
  /// `count` indices in the chain; null when more than one buffer holds, with no frame
  /// memory (or none left), or when no buffer could be locked.
  PCDynamicIndexBuffer* Alloc(uint32_t count);
  /// Unlocks and rewinds the chain and forgets the frame memory.
  void NextFrame();
  uint32_t CountNodes() const;

  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

 private:
  struct Node {
    platform::d3d::Buffer9* buffer = nullptr;
    uint16_t* locked = nullptr;
    uint32_t position = 0;  // indices
    Node* next = nullptr;
  };
  bool MakeBuffer(Node* node);

  LinearArena* frame_ = nullptr;
  Node* current_ = nullptr;
  Node* first_ = nullptr;
};

}  // namespace zyn
