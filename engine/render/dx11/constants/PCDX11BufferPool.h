#pragma once
// The device buffers behind per-draw constant buffers, reused by exact byte width: a request
// takes the first free buffer of its width, else makes a dynamic one. At every frame's end
// RecycleAll destroys the buffer at the head of the free list (one nobody took this frame)
// and makes every buffer free again, so the pool keeps the sizes in use and trims one idle
// buffer per frame. No lock: only the thread that draws uses it.
//
//   zyn::PCDX11PoolBuffer* record = pool.AllocateBuffer(256);   // null: not made (logged)
//   ...map record->buffer, draw...
//   pool.RecycleAll();                                           // the frame is drawn

#include <cstddef>
#include <cstdint>

#include "platform/d3d/RecordedResources.h"

namespace zyn {

class Allocator;
class PCDX11DeviceManager;

/// One device buffer of the pool, on the list of all buffers and, while free, the free list.
struct PCDX11PoolBuffer {
  uint32_t byteWidth;
  platform::d3d::Resource* buffer;
  PCDX11PoolBuffer* nextAll;
  PCDX11PoolBuffer* previousAll;
  PCDX11PoolBuffer* nextFree;
  PCDX11PoolBuffer* previousFree;
  bool free;
};

class PCDX11BufferPool {
 public:
  static constexpr const char* kName = "Constantbuffer pool";

  /// `records` keeps the buffer records (the game heap when null).
  PCDX11BufferPool(PCDX11DeviceManager* manager, Allocator* records);
  ~PCDX11BufferPool();  // ReleaseAll
  PCDX11BufferPool(const PCDX11BufferPool&) = delete;
  PCDX11BufferPool& operator=(const PCDX11BufferPool&) = delete;

  /// A buffer of exactly `byteWidth` bytes, in use until the frame's end or GiveBack; null
  /// when a new one could not be made.
  PCDX11PoolBuffer* AllocateBuffer(uint32_t byteWidth);
  /// Puts a buffer in use back at the head of the free list (nothing when it is free already).
  void GiveBack(PCDX11PoolBuffer* record);
  /// The frame's end: trims the free list's head, then frees every buffer.
  void RecycleAll();
  /// Destroys every buffer (the device goes).
  void ReleaseAll();

  /// Changes at every RecycleAll and ReleaseAll: a record taken before is no longer the taker's.
  uint32_t GetGeneration() const { return generation_; }
  const char* GetName() const { return kName; }
  uint32_t GetBindFlags() const { return platform::d3d::kBindConstantBuffer; }
  /// Bytes of all buffers held, and their count.
  uint64_t GetTotalBytes() const { return totalBytes_; }
  size_t GetBufferCount() const;
  size_t GetFreeCount() const;

 private:
  void Destroy(PCDX11PoolBuffer* record);

  PCDX11DeviceManager* manager_;
  Allocator* records_;
  uint64_t totalBytes_ = 0;
  PCDX11PoolBuffer* all_ = nullptr;   // newest first
  PCDX11PoolBuffer* free_ = nullptr;
  uint32_t generation_ = 0;
};

}  // namespace zyn
