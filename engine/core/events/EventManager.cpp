/*
 * Routes events to listeners at once or in a later step. Dispatch calls the immediate listeners
 * during the send, global ones first, then parks the message on its event's entry if that entry
 * has queued listeners. ProcessQueued first carries out the removals recorded by DeferUnregister
 * and then delivers the parked messages. Nodes are therefore unlinked only between deliveries,
 * which requires that no handler calls ProcessQueued. Each entry has two message lists and the
 * manager two pending lists, so handlers can send while a delivery is running.
 */
#include "engine/core/events/EventManager.h"

#include <cstring>

#include "engine/core/events/EventWorld.h"

namespace zyn {
namespace {

constexpr uint32_t kKeyedListenerBuckets = 2048;
constexpr uint32_t kEventEntryBuckets = 2000;
constexpr uint32_t kInstanceMessageKind = 5;

// The payload SendMessage dispatches: the kind word, then the data word.
struct InstanceMessagePayload {
  uint32_t kind;
  uintptr_t data;
  uint32_t spare[2];
};

}  // namespace

// Newest first: listeners registered A, B, C are called C, B, A.
void ListenerList::PushFront(EventRegistration* node) {
  node->prev = nullptr;
  node->next = head_;
  if (head_ != nullptr) head_->prev = node;
  head_ = node;
}

// The node has to be in this list: one without a prev is taken for the head, and head_ is
// overwritten with its next.
void ListenerList::Unlink(EventRegistration* node) {
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    head_ = node->next;
  }
  if (node->next != nullptr) node->next->prev = node->prev;
  node->next = node->prev = nullptr;
}

void ListenerList::Deliver(EventId id, Msg* msg) const {
  // Nodes are never unlinked during a delivery (removal waits for the next step), and new
  // ones go in front of the walk, so the walk is safe whatever the listeners do.
  for (EventRegistration* node = head_; node != nullptr; node = node->next) {
    // Read before the call and not touched after it, since the handler may destroy the listener;
    // node itself stays valid.
    EventListener* listener = node->listener;
    if (listener == nullptr) continue;  // destroyed: inert until its removal
    if (listener->callback != nullptr) {
      listener->callback(listener, id, msg);
    } else {
      listener->HandleEvent(id, msg);
    }
  }
}

EventManager::EventManager() : keyedListeners_(kKeyedListenerBuckets), entries_(kEventEntryBuckets) {}

void ListenerList::DeleteAll() {
  while (EventRegistration* node = head_) {
    head_ = node->next;
    // A listener that outlives the manager is left with a null node instead of a pointer to freed
    // memory.
    if (node->listener != nullptr) node->listener->node = nullptr;
    delete node;
  }
}

EventManager::~EventManager() {
  for (auto it = keyedListeners_.Begin(); it != keyedListeners_.End(); ++it) (*it).value.DeleteAll();
  for (auto it = entries_.Begin(); it != entries_.End(); ++it) {
    (*it).value->queuedListeners.DeleteAll();
    delete (*it).value;
  }
  globalImmediate_.DeleteAll();
  globalQueued_.DeleteAll();
}

EventManager::EventEntry* EventManager::FindEntry(EventId id) const {
  EventEntry* const* entry = entries_.FindValue(id);
  return entry != nullptr ? *entry : nullptr;
}

EventManager::EventEntry& EventManager::FindOrAddEntry(EventId id) {
  EventEntry*& entry = entries_.FindOrInsert(id);
  if (entry == nullptr) {
    entry = new EventEntry;
    entry->id = id;
  }
  return *entry;
}

void EventManager::Register(EventId id, EventListener* listener, bool global, bool immediate) {
  auto* node = new EventRegistration{listener, nullptr, nullptr};
  listener->node = node;
  // Written back because DeferUnregister reads this flag from the listener to tell which list the
  // node is in.
  if (immediate) listener->flags |= EventListener::kImmediate;
  if (global) {
    (immediate ? globalImmediate_ : globalQueued_).PushFront(node);
    return;
  }
  EventEntry& entry = FindOrAddEntry(id);
  if ((listener->flags & EventListener::kAnyInstance) != 0) {
    entry.anyInstance = 1;
    // For an immediate listener this id becomes part of the key below, and the removal record
    // copies it, so both reach the same list.
    listener->instanceId = EventListener::kAnyInstanceId;
  }
  if (!immediate) {
    entry.queuedListeners.PushFront(node);
    return;
  }
  auto inserted = keyedListeners_.Insert(Key(listener->instanceId, id), ListenerList());
  // Counts keyed lists, not listeners: two listeners for this event on one instance make 1, on two
  // instances 2.
  if (inserted.inserted) ++entry.keyedCount;
  inserted.iterator->value.PushFront(node);
}

void EventManager::RegisterListener(EventId id, uint32_t instanceId, EventListener* listener, bool immediate) {
  if (id == 0) return;
  listener->instanceId = instanceId;
  Register(id, listener, listener->global != 0, immediate);
}

// Works only from values copied into the removal record, because the listener may already be
// destroyed.
void EventManager::Unregister(EventRegistration* node, uint32_t instanceId, EventId id, bool global,
                              bool immediate) {
  if (global) {
    (immediate ? globalImmediate_ : globalQueued_).Unlink(node);
  } else if (EventEntry* entry = FindEntry(id)) {
    if (immediate) {
      const uint64_t key = Key(instanceId, id);
      if (ListenerList* list = keyedListeners_.FindValue(key)) {
        list->Unlink(node);
        if (list->IsEmpty()) {
          keyedListeners_.Remove(key);
          --entry->keyedCount;
          if (instanceId == EventListener::kAnyInstanceId) entry->anyInstance = 0;
        }
      }
    } else {
      entry->queuedListeners.Unlink(node);
    }
    // An entry lives while it has a keyed list or a queued listener. When keyedCount drops from 1
    // to 0 with no queued listeners, it goes, along with its undelivered messages.
    if (entry->keyedCount == 0 && entry->queuedListeners.IsEmpty()) RemoveEntry(entry);
  }
  delete node;
}

void EventManager::RemoveEntry(EventEntry* entry) {
  for (PooledLinkedList<Msg>& list : entry->messages) {
    for (auto* node = list.First(); node != list.End(); node = node->nodeNext) pools_.Release(list.ValueOf(node));
    list.Clear();
  }
  // Both pending lists may hold the entry, and ProcessQueued would follow a dangling pointer if
  // either kept it.
  pendingA_->Remove(entry);
  pendingB_->Remove(entry);
  entries_.Remove(entry->id);
  delete entry;
}

void EventManager::DeferUnregister(EventListener* listener) {
  EventRegistration* node = listener->node;
  if (node == nullptr || node->listener == nullptr) return;
  node->listener = nullptr;  // inert from now on
  listener->node = nullptr;
  auto* record = static_cast<DeferredUnRegister*>(pools_.Allocate(EventSysObjMgr::kDeferredUnRegisterPool));
  record->node = node;
  record->eventId = listener->eventId;
  record->instanceId = listener->instanceId;
  record->flags = static_cast<uint8_t>((listener->global != 0 ? DeferredUnRegister::kGlobal : 0) |
                                       ((listener->flags & EventListener::kImmediate) != 0
                                            ? DeferredUnRegister::kImmediate
                                            : 0));
}

// Takes over msg: each path either releases it or leaves it on a message list for DeliverQueued to
// release.
void EventManager::Dispatch(EventId id, const Instance* instance, Msg* msg, uint32_t userWord) {
  // Send still calls the instance's own SendMessage after this early return; only the listeners
  // miss the event.
  if (IsStreamingOnlyFrame() || id == 0) {
    pools_.Release(msg);
    return;
  }
  currentEvent_ = id;
  msg->instanceId = IntroIdOfInstance(instance);
  msg->userWord = userWord;
  globalImmediate_.Deliver(id, msg);

  EventEntry* entry = FindEntry(id);
  if (entry == nullptr) {
    pools_.Release(msg);
    currentEvent_ = 0;
    return;
  }
  if (const ListenerList* keyed = keyedListeners_.FindValue(Key(msg->instanceId, id))) keyed->Deliver(id, msg);

  if (entry->anyInstance != 0) {
    EventInstances& instances = GetEventInstances();
    Instance* target = instances.FindInstanceByIntroID(msg->instanceId);
    if (target != nullptr && instances.AllowsAnyInstanceListeners(*target)) {
      if (const ListenerList* any = keyedListeners_.FindValue(Key(EventListener::kAnyInstanceId, id))) {
        any->Deliver(id, msg);
      } else {
        // Queued any-instance listeners also set this flag but add no keyed list, so it is cleared
        // here to spare later sends the lookup.
        entry->anyInstance = 0;
      }
    }
  }

  if (!entry->queuedListeners.IsEmpty()) {
    // The list not being delivered. With currentList 0 the message joins list 1; DeliverQueued
    // flips to 1 and walks it while handlers' sends go to list 0.
    const uint8_t list = entry->currentList ^ 1;
    entry->messages[list].PushBack(msg);
    if (entry->queued[list] == 0) {
      entry->queued[list] = 1;
      (collecting_ != 0 ? pendingB_ : pendingA_)->PushBack(entry);
    }
  } else {
    pools_.Release(msg);
  }
  currentEvent_ = 0;
}

void EventManager::Broadcast(EventId id, const Instance* instance, int32_t size, const void* payload,
                             uint32_t userWord) {
  Msg* msg = pools_.NewMessage(size);
  // The copy lets the caller reuse its buffer on return, though queued listeners read the message
  // later.
  if (size > 0 && payload != nullptr) memcpy(msg->GetPayload(), payload, static_cast<size_t>(size));
  Dispatch(id, instance, msg, userWord);
}

void EventManager::BroadcastByName(const char* name, const Instance* instance, int32_t size, const void* payload,
                                   uint32_t userWord) {
  Broadcast(MakeEventId(name), instance, size, payload, userWord);
}

void EventManager::Send(EventId id, Instance* instance, int32_t size, const void* payload, uint32_t userWord) {
  Broadcast(id, instance, size, payload, userWord);
  if (instance == nullptr) return;
  currentEvent_ = id;
  const int32_t outerSize = currentPayloadSize_;  // a handler may send in turn
  currentPayloadSize_ = size;
  // The instance gets the caller's pointer, not the message copy, which may already be released.
  GetEventInstances().SendMessage(*instance, id, payload);
  currentEvent_ = 0;
  currentPayloadSize_ = outerSize;
}

void EventManager::SendByName(const char* name, Instance* instance, int32_t size, const void* payload,
                              uint32_t userWord) {
  Send(MakeEventId(name), instance, size, payload, userWord);
}

void EventManager::SendToInstanceHandle(EventId id, InstanceHandle handle, int32_t size, const void* payload,
                                        uint32_t userWord) {
  if (!handle.IsSet() || handle.slotIndex >= kInstanceSlots) return;
  // When this finds nothing, nobody hears the event, unlike Send with a null instance, which still
  // reaches listeners.
  Instance* instance = GetEventInstances().FindInstance(handle.slotIndex, handle.uniqueId);
  if (instance != nullptr) Send(id, instance, size, payload, userWord);
}

void EventManager::SendToInstanceHandleByName(const char* name, InstanceHandle handle, int32_t size,
                                              const void* payload, uint32_t userWord) {
  SendToInstanceHandle(MakeEventId(name), handle, size, payload, userWord);
}

void EventManager::SendWithoutPayload(EventId id, Instance* instance, uint32_t userWord) {
  Send(id, instance, 0, nullptr, userWord);
}

void EventManager::SendWithoutPayloadByName(const char* name, Instance* instance, uint32_t userWord) {
  SendWithoutPayload(MakeEventId(name), instance, userWord);
}

void EventManager::SendMessage(Instance* instance, EventId messageId, uintptr_t data) {
  const InstanceMessagePayload payload = {kInstanceMessageKind, data, {0, 0}};
  Msg* msg = pools_.NewMessage(sizeof(payload));
  memcpy(msg->GetPayload(), &payload, sizeof(payload));
  Dispatch(messageId, instance, msg, 0);
  if (instance != nullptr) GetEventInstances().SendMessage(*instance, messageId, reinterpret_cast<const void*>(data));
}

void EventManager::DeliverQueued(EventEntry& entry) {
  entry.currentList ^= 1;
  PooledLinkedList<Msg>& list = entry.messages[entry.currentList];
  entry.queued[entry.currentList] = 0;
  for (auto* node = list.First(); node != list.End(); node = node->nodeNext) {
    Msg* msg = list.ValueOf(node);
    entry.queuedListeners.Deliver(entry.id, msg);
    globalQueued_.Deliver(entry.id, msg);
    pools_.Release(msg);
  }
  list.Clear();
}

void EventManager::ProcessQueued() {
  pools_.ProcessAll();

  // Removals run before the delivery loop because they free nodes and may delete entries that
  // pendingA_ holds.
  ObjectPool& records = pools_.Pool(EventSysObjMgr::kDeferredUnRegisterPool);
  records.Process();
  for (ObjBase* object = records.first.next; object != &records.last; object = object->next) {
    auto* record = static_cast<DeferredUnRegister*>(object);
    Unregister(record->node, record->instanceId, record->eventId, (record->flags & DeferredUnRegister::kGlobal) != 0,
               (record->flags & DeferredUnRegister::kImmediate) != 0);
    pools_.Release(record);
  }

  // From here newly pending entries go to pendingB_. An entry already delivered waits there for
  // the next call, while a pending one not reached yet takes the message into the list about to be
  // delivered.
  collecting_ = 1;
  for (auto* node = pendingA_->First(); node != pendingA_->End(); node = node->nodeNext) {
    DeliverQueued(*pendingA_->ValueOf(node));
  }
  pendingA_->Clear();
  // pendingA_ is empty by now, so the swap makes the entries collected meanwhile the next call's
  // work and leaves an empty list to collect into.
  std::swap(pendingA_, pendingB_);
  collecting_ = 0;
}

}  // namespace zyn
