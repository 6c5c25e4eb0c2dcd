/*
 * Keeps an object's counters in step with the references that point at it. Take counts the object
 * in and Release counts it out according to kind_, so a change of kind while an object is held has
 * to go through SetKind, which moves the system count along. A handle may stand without an object
 * when the store does not find it; Get does not look it up again, but copying or assigning the
 * reference does.
 */
#include "net/objects/RefTemplate.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/ObjectErrors.h"

namespace Corvane {

namespace {

DuplicatedObject* Resolve(DOHandle handle) {
  if (handle.IsEmpty()) return nullptr;
  DOStore* store = DOStore::GetInstance();
  return store != nullptr ? store->Find(handle) : nullptr;
}

}  // namespace

void DORef::Take(DuplicatedObject* object) {
  object_ = object;
  if (object_ == nullptr) return;
  if (kind_ == kSystem) {
    object_->AcquireSystemReference();
  } else {
    object_->AcquireUserReference();
  }
}

DORef::DORef(DOHandle handle, uint8_t kind) : handle_(handle), kind_(kind) {
  MainLockHold hold;
  Take(Resolve(handle));
}

DORef::DORef(DuplicatedObject* object, uint8_t kind) : kind_(kind) {
  if (object == nullptr) return;
  handle_ = object->PeekHandle();
  Take(object);
}

DORef::DORef(const DORef& other) : handle_(other.handle_), kind_(other.kind_) {
  MainLockHold hold;
  // A copy may hold an object its source lacks, when the object became resident after the source
  // was made.
  Take(other.object_ != nullptr ? other.object_ : Resolve(handle_));
}

// The left side keeps its own kind: a user reference assigned from a system one still counts as a
// user reference.
DORef& DORef::operator=(const DORef& other) {
  // Self-assignment gives the reference up and looks its handle up again.
  DOHandle handle = other.handle_;
  DuplicatedObject* held = &other != this ? other.object_ : nullptr;
  MainLockHold hold;
  // This temporary reference bridges the gap between Release and Take: when both sides hold the
  // same object, Release could otherwise give up its last count.
  if (held != nullptr) held->AcquireSystemReference();
  Release();
  handle_ = handle;
  Take(held != nullptr ? held : Resolve(handle));
  if (held != nullptr) held->ReleaseSystemReference();
  return *this;
}

DORef& DORef::operator=(DOHandle handle) {
  MainLockHold hold;
  Release();
  handle_ = handle;
  Take(Resolve(handle));
  return *this;
}

DORef& DORef::operator=(DuplicatedObject* object) {
  MainLockHold hold;
  // Guards the case where the object is the one already held, as in the copy assignment.
  if (object != nullptr) object->AcquireSystemReference();
  Release();
  handle_ = object != nullptr ? object->PeekHandle() : DOHandle();
  Take(object);
  if (object != nullptr) object->ReleaseSystemReference();
  return *this;
}

void DORef::SetKind(uint8_t kind) {
  if (kind == kind_) return;
  if (object_ != nullptr) object_->ChangeSystemCount(kind == kSystem);
  kind_ = kind;
}

void DORef::Release() {
  // The fields are emptied before the count is given up, so a nested call during the object's
  // release finds nothing to release twice.
  DuplicatedObject* object = object_;
  object_ = nullptr;
  handle_ = DOHandle();
  if (object == nullptr) return;
  if (kind_ == kSystem) {
    object->ReleaseSystemReference();
  } else {
    object->ReleaseUserReference();
  }
}

void DORef::LetGoOfObject() {
  const DOHandle handle = handle_;
  Release();
  handle_ = handle;
}

bool DORef::IsValid(uint32_t classId) const {
  if (object_ == nullptr) {
    SignalErrorCode(kWarningEmptyReference);
    return false;
  }
  if (!object_->IsAKindOf(classId)) {
    SignalErrorCode(kErrorWrongClass);
    return false;
  }
  return true;
}

}  // namespace Corvane
