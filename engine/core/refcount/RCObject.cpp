/*
 * Counts references and cuts a dying object off from its weak references. Release goes through
 * RemoveRef and, at zero, the virtual DeleteThis, whose delete runs the destructor that gives up
 * the object's own hold on its proxy.
 */
#include "engine/core/refcount/RCObject.h"

#include "engine/core/FatalError.h"
#include "engine/core/refcount/WeakRef.h"

namespace zyn {

namespace {
constexpr uint16_t kMaxRefCount = 0xFFFF;
}  // namespace

RCObject::~RCObject() {
  if (weakProxyIndex_ == 0 || !WeakRefTable::Exists()) return;
  WeakRefProxy* proxy = WeakRefTable::GetProxy(weakProxyIndex_);
  // Cleared before the drop, because DropHolder may reuse the same union storage for the free-list
  // link.
  proxy->target = nullptr;
  WeakRefTable::DropHolder(proxy);
}

void RCObject::DeleteThis() { delete this; }

void RCObject::AddRef() {
  if (refCount_ == kMaxRefCount) FatalError("Reference count overflow: more than %u references to one object\n", kMaxRefCount);
  ++refCount_;
}

uint16_t RCObject::RemoveRef() {
  if (refCount_ == 0) FatalError("Reference count underflow: releasing an object that has no references\n");
  return --refCount_;
}

void RCObject::Release() {
  if (RemoveRef() == 0) DeleteThis();
}

}  // namespace zyn
