/*
 * Keeps every live online script object on a doubly linked list, maintained by the NsOLBase
 * constructor and destructor, and raises type events on the listed objects. Notices from other
 * threads go into a fixed-size queue under a lock; DeliverQueuedOnlineNotices empties it and
 * passes each one to the matching Notify function. The list has no lock of its own, so objects are
 * made, walked and destroyed on the script thread, and other threads use the Queue functions
 * alone.
 */
#include "engine/script/natives/online/OnlineObjects.h"

#include "engine/core/log/Log.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/events/TypeEvents.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptType.h"
#include "platform/threads/CriticalSection.h"

namespace zyn {

class OnlineObjectList {
 public:
  // Adds at the tail, so walks meet objects in creation order. On an empty list last_ is null and
  // the object becomes first_ as well.
  static void Append(NsOLBase* object) {
    object->previous_ = last_;
    object->next_ = nullptr;
    (last_ != nullptr ? last_->next_ : first_) = object;
    last_ = object;
    ++count_;
  }
  // The object must be on the list: one with both links null is taken for the sole entry, and
  // first_ and last_ both become null.
  static void Remove(NsOLBase* object) {
    (object->previous_ != nullptr ? object->previous_->next_ : first_) = object->next_;
    (object->next_ != nullptr ? object->next_->previous_ : last_) = object->previous_;
    object->previous_ = object->next_ = nullptr;
    --count_;
  }
  static NsOLBase* First() { return first_; }
  static NsOLBase* Next(const NsOLBase* object) { return object->next_; }
  static uint32_t Count() { return count_; }

 private:
  static inline NsOLBase* first_ = nullptr;
  static inline NsOLBase* last_ = nullptr;
  static inline uint32_t count_ = 0;
};

namespace {

constexpr const char* kOnlineBasePackage = "game";
constexpr const char* kOnlineBaseTypeName = "olbase";
constexpr uint32_t kMaxWalked = 256;
constexpr uint32_t kMaxQueuedNotices = 64;

// request and result carry meaning for kRequestDone; the other kinds are queued with zeros there.
struct OnlineNotice {
  enum Kind : uint8_t { kSignin, kContent, kRequestDone };
  Kind kind;
  uint32_t request;
  int32_t result;
};

// The lock guards both fields; the entries below count are the waiting ones, oldest first.
struct NoticeQueue {
  platform::CriticalSection lock;
  OnlineNotice notices[kMaxQueuedNotices];
  uint32_t count = 0;
};

NoticeQueue& Notices() {
  static NoticeQueue queue;
  return queue;
}

void Queue(const OnlineNotice& notice) {
  NoticeQueue& queue = Notices();
  queue.lock.Enter();
  const bool room = queue.count < kMaxQueuedNotices;
  // A full queue keeps what it has: with 64 waiting, the 65th is the one lost. The log call comes
  // after Leave so that other threads do not wait on it.
  if (room) queue.notices[queue.count++] = notice;
  queue.lock.Leave();
  if (!room) Log("[Script] online notices: the queue of %u is full; one is dropped", kMaxQueuedNotices);
}

// An event may let objects go: each is raised only while it is still a live object.
void RaiseOnEach(TypeEvent event) {
  // Copied before any event runs, because Remove clears an object's links and a walk over the list
  // itself could not continue from an object that its event destroyed.
  NsOLBase* walked[kMaxWalked];
  uint32_t count = 0;
  for (NsOLBase* object = OnlineObjectList::First(); object != nullptr && count < kMaxWalked;
       object = OnlineObjectList::Next(object))
    walked[count++] = object;
  for (uint32_t i = 0; i < count; ++i)
    if (LiveGCObjectAt(walked[i]) == walked[i]) RaiseTypeEvent(walked[i], event, 0, nullptr);
}

}  // namespace

NsOLBase::NsOLBase(ScriptType* type) : NsCoreBase(type) { OnlineObjectList::Append(this); }

NsOLBase::~NsOLBase() { OnlineObjectList::Remove(this); }

ScriptObject* OnlineBaseNativeType::CreateObject(ScriptType* type) {
  auto* object = new NsOLBase(type);
  object->SetExpansion(new NeCoreBase(object));
  return object;
}

// Looked up among the loaded packages each time: a type that unloaded is gone from them.
ScriptType* OnlineBaseScriptType() {
  Symbol package;
  Symbol name;
  Symbol::FromName(package, kOnlineBasePackage, false);
  Symbol::FromName(name, kOnlineBaseTypeName, false);
  ScriptType* type = package.Id() != 0 && name.Id() != 0 ? GetScriptRegistry().FindType(package.Id(), name.Id()) : nullptr;
  const NativeScriptType* native = GetScriptRegistry().FindNativeType(kGameScriptPackage, kOnlineBaseTypeName);
  // Matching names are not enough: the type must also be linked and bound to the registered native
  // descriptor, or the answer is null.
  return type != nullptr && type->IsLinked() && native != nullptr && type->NativeType() == native ? type : nullptr;
}

NsOLBase* NewOnlineFriendObject(OnlineFriendRecord* record) {
  ScriptType* type = record != nullptr ? OnlineBaseScriptType() : nullptr;
  auto* object = type != nullptr ? dynamic_cast<NsOLBase*>(type->CreateObject()) : nullptr;
  if (object == nullptr) return nullptr;
  // Set before Init, so whatever Init runs can already read the friend.
  object->onlineFriend = record;
  object->Init();
  return object;
}

void NotifyOnlineSigninChanged() { RaiseOnEach(TypeEvent::kOnlineSigninChanged); }

void NotifyOnlineContentChanged() { RaiseOnEach(TypeEvent::kOnlineContentChanged); }

void NotifyOnlineRequestDone(uint32_t request, int32_t result) {
  for (NsOLBase* object = OnlineObjectList::First(); object != nullptr; object = OnlineObjectList::Next(object)) {
    if (object->currentRequest != request) continue;
    // The cast keeps the bits of a negative result: -1 travels as 0xFFFFFFFF.
    const uint32_t arguments[2] = {request, static_cast<uint32_t>(result)};
    RaiseTypeEvent(object, TypeEvent::kOnlineRequestDone, 2, arguments);
    // Leaving here also avoids reading the object's next link after an event that may have
    // destroyed it.
    return;
  }
}

void QueueOnlineSigninChanged() { Queue({OnlineNotice::kSignin, 0, 0}); }
void QueueOnlineContentChanged() { Queue({OnlineNotice::kContent, 0, 0}); }
void QueueOnlineRequestDone(uint32_t request, int32_t result) { Queue({OnlineNotice::kRequestDone, request, result}); }

void DeliverQueuedOnlineNotices() {
  NoticeQueue& queue = Notices();
  // The events are raised from this copy with the lock released. A notice queued by one of their
  // handlers lands in the emptied queue and waits for the next call.
  OnlineNotice taken[kMaxQueuedNotices];
  queue.lock.Enter();
  const uint32_t count = queue.count;
  for (uint32_t i = 0; i < count; ++i) taken[i] = queue.notices[i];
  queue.count = 0;
  queue.lock.Leave();
  for (uint32_t i = 0; i < count; ++i) {
    switch (taken[i].kind) {
      case OnlineNotice::kSignin:
        NotifyOnlineSigninChanged();
        break;
      case OnlineNotice::kContent:
        NotifyOnlineContentChanged();
        break;
      case OnlineNotice::kRequestDone:
        NotifyOnlineRequestDone(taken[i].request, taken[i].result);
        break;
    }
  }
}

uint32_t CountOnlineObjects() { return OnlineObjectList::Count(); }

}  // namespace zyn
