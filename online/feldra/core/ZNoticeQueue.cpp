#include "online/feldra/core/ZNoticeQueue.h"

#include "online/feldra/core/LibraryObjects.h"

namespace Feldra {

ZNoticeQueue::~ZNoticeQueue() {
  for (auto it = notices_.Iterate(); it.Next();) Delete(it.Current());
}

void ZNoticeQueue::Enqueue(ZNotice* notice) {
  if (!notice) return;
  ZLockGuard guard(lock_);
  notices_.Add(notice);
}

void ZNoticeQueue::Deliver() {
  TDoublyLinkedList<ZNotice*> due;
  {
    ZLockGuard guard(lock_);
    if (notices_.IsEmpty()) return;
    for (auto it = notices_.Iterate(); it.Next();) due.Add(it.Current());
    notices_.Clear();
  }
  for (auto it = due.Iterate(); it.Next();) {
    it.Current()->Run();
    Delete(it.Current());
  }
}

bool ZNoticeQueue::IsEmpty() {
  ZLockGuard guard(lock_);
  return notices_.IsEmpty();
}

}  // namespace Feldra
