#pragma once
// A first-in, first-out queue of device-thread requests under its own critical section: the
// main thread pushes, the device thread pops after its wake object fired. Nodes come from
// the game heap; the list and its sentinel exist only while requests are queued.
//
//   queue.Push(kRequestBuildScenes);   // then wake the thread
//   int32_t request = queue.Pop();      // on the thread: kRequestNone when empty

#include <cstdint>

#include "engine/core/containers/LinkedList.h"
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
  /// Appends a request.
  void Push(int32_t request);
  /// Takes the oldest request, or kRequestNone.
  int32_t Pop();

 private:
  platform::CriticalSection lock_;
  LinkedList<int32_t> requests_;
};

}  // namespace zyn
