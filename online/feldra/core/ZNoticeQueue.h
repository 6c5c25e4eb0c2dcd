#pragma once
// Notices carry the library's callbacks from its service thread to the game's thread: the
// service thread queues them, Feldra::Update delivers them in the order queued.
//
//   queue.Enqueue(Feldra::New<RequestDoneNotice>(request));   // service thread
//   queue.Deliver();                                          // game thread

#include "online/feldra/core/containers/TDoublyLinkedList.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/ZObject.h"

namespace Feldra {

/// One queued callback; made with Feldra::New, destroyed once it has run.
class ZNotice : public ZObject {
 public:
  virtual void Run() = 0;
};

class ZNoticeQueue : public ZObject {
 public:
  ~ZNoticeQueue() override;  // destroys the notices never delivered, without running them

  /// Appends the notice; the queue owns it. Null is ignored.
  void Enqueue(ZNotice* notice);
  /// Runs and destroys every notice queued before the call, in order. The notices run
  /// outside the queue's lock, so one may queue another (it runs at the next delivery)
  /// and the service thread never waits for the game's callbacks.
  void Deliver();
  bool IsEmpty();

 private:
  ZCriticalSection lock_;
  TDoublyLinkedList<ZNotice*> notices_;
};

}  // namespace Feldra
