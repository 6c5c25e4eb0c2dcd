#include "net/kit/memory/RefCountedObject.h"

#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

namespace {
CriticalSection& ReferenceLock() {
  static CriticalSection lock(0);
  return lock;
}
}  // namespace

RefCountedObject* RefCountedObject::AddRef() {
  ScopedCS hold(ReferenceLock());
  ++refCount_;
  return this;
}

uint32_t RefCountedObject::Release() {
  {
    ScopedCS hold(ReferenceLock());
    if (refCount_ != 1) return --refCount_;
  }
  delete this;
  return 0;
}

}  // namespace Corvane
