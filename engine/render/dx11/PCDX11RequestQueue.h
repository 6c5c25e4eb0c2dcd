#pragma once
// A first-in, first-out queue of device-thread requests under its own critical section: the
// main thread pushes, the device thread pops after its wake object fired. The requests lie
// in a ring of words from the game heap that doubles when full and is kept, so a request
// costs no allocation once the ring has grown to the queue's depth (two for the device).
//
//   queue.Push(kRequestBuildScenes);   // then wake the thread
//   int32_t request = queue.Pop();      // on the thread: kRequestNone when empty

#include <cstdint>

#include "platform/threads/CriticalSection.h"

namespace zyn {

/// Request types of the device threads.
constexpr int32_t kRequestBuildScenes = 0;
constexpr int32_t kRequestDrawFrame = 1;
constexpr int32_t kRequestCreateSwapChain = 2;
constexpr int32_t kRequestResizeSwapChain = 3;
constexpr int32_t kRequestExit = 4;
/// What Pop answers for an empty queue (served as an unknown type: dropped).
constexpr int32_t kRequestNone = -1;

class PCDX11RequestQueue {
 public:
  PCDX11RequestQueue() = default;
  ~PCDX11RequestQueue();
  PCDX11RequestQueue(const PCDX11RequestQueue&) = delete;
  PCDX11RequestQueue& operator=(const PCDX11RequestQueue&) = delete;

  /// Appends a request.
  void Push(int32_t request);
  /// Takes the oldest request, or kRequestNone.
  int32_t Pop();

 private:
  void Grow();

  platform::CriticalSection lock_;
  // The ring, under lock_: `count_` requests from `read_`, wrapping at `capacity_`.
  int32_t* ring_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t read_ = 0;
  uint32_t count_ = 0;
};

}  // namespace zyn
