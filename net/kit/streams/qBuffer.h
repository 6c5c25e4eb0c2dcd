#pragma once
// A byte queue with headroom: free bytes kept before the data so a header can be put in
// front without moving it. Growth keeps the headroom and moves the data behind it.
//
//   Corvane::qBuffer queue(0, 16);      // 1024 bytes, 16 of them headroom
//   queue.Append(samples, n);
//   send(queue.GetData(), queue.GetSize());
//   queue.Reset();

#include <cstddef>
#include <cstdint>

#include "net/kit/memory/RefCountedObject.h"

namespace Corvane {

class qBuffer : public RefCountedObject {
 public:
  /// The capacity a capacity of 0 stands for.
  static constexpr uint32_t kDefaultCapacity = 1024;

  /// An empty queue; the capacity is raised to the headroom when below it.
  qBuffer(uint32_t capacity, uint32_t headroom);
  /// The other's capacity, headroom and data.
  qBuffer(const qBuffer& other);
  qBuffer& operator=(const qBuffer&) = delete;
  ~qBuffer() override;

  /// Appends n bytes, growing the block as needed; false when it cannot be had (the data
  /// are left as they were).
  bool Append(const void* source, size_t n);
  /// Empties the queue: the data start after the headroom again.
  void Reset();

  unsigned char* GetData() const { return begin_; }
  size_t GetSize() const { return static_cast<size_t>(end_ - begin_); }
  size_t GetCapacity() const { return static_cast<size_t>(limit_ - start_); }
  uint32_t GetHeadroom() const { return headroom_; }

 private:
  unsigned char* start_ = nullptr;  // the block
  unsigned char* begin_ = nullptr;  // the data
  unsigned char* end_ = nullptr;
  unsigned char* limit_ = nullptr;  // the end of the block
  uint32_t headroom_;
};

}  // namespace Corvane
