/*
 * Steps a native object while it has running contexts, and links object and thread to each other
 * until Detach.
 */
#include "engine/script/natives/events/ObjectThread.h"

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NsCoreBase.h"

namespace zyn {

ObjectThread::ObjectThread(NsCoreBase* object) : object_(object), hold_(object) { object->SetThread(this); }

void* ObjectThread::operator new(size_t size) { return ScriptAlloc(size); }
void ObjectThread::operator delete(void* block) { ScriptFree(block); }

void ObjectThread::Update(float timeStep) {
  if (object_ != nullptr) object_->Update(timeStep);
}

bool ObjectThread::IsAlive() const { return object_ != nullptr && object_->ContextCount() != 0; }

void ObjectThread::Detach() {
  if (object_ == nullptr) return;
  // A newer thread set on the object stays in place. The strong hold is let go last, after the
  // final use of the object.
  if (object_->Thread() == this) object_->SetThread(nullptr);
  object_ = nullptr;
  hold_.Assign(nullptr);
}

}  // namespace zyn
