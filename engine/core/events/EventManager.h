#pragma once
// The one event dispatcher. Immediate listeners are called during the send; queued
// listeners get the messages of a frame at the next frame's event step
// (ProcessQueued, run by zyn::UpdateEventSystem). Main thread only.
//
//   zyn::EventManager& events = *zyn::GetEventManager();
//   events.SendByName("DoorOpened", door, sizeof(info), &info, 0);   // payload copied
//   ...
//   events.ProcessQueued();   // next frame: queued listeners, deferred unregistrations
//
// Listeners destroyed during a dispatch are made inert at once and unlinked at the
// next step; messages and payloads stay valid for the whole dispatch (EventMessages.h).

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/pools/PooledLinkedList.h"

namespace zyn {

class Instance;

/// A list of registration nodes, newest first.
class ListenerList {
 public:
  /// Links a node at the front.
  void PushFront(EventRegistration* node);
  /// Unlinks a node of this list.
  void Unlink(EventRegistration* node);
  /// The first node, or null.
  EventRegistration* First() const { return head_; }
  /// True when no node is linked.
  bool IsEmpty() const { return head_ == nullptr; }
  /// Deletes every node, leaving their listeners unregistered.
  void DeleteAll();
  /// Calls every live listener, front to back.
  void Deliver(EventId id, Msg* msg) const;

 private:
  EventRegistration* head_ = nullptr;
};

/// An instance named across frames: its slot in the instance array and its unique id
/// (the id its slot was stamped with). {0, 0} names nothing; a handle whose slot has been
/// freed or reused since finds nothing.
struct InstanceHandle {
  uint32_t slotIndex;
  uint32_t uniqueId;

  /// True unless it is {0, 0}.
  bool IsSet() const { return slotIndex != 0 || uniqueId != 0; }
  friend bool operator==(const InstanceHandle&, const InstanceHandle&) = default;
};

/// Instance table slots; a handle at or beyond this sends nothing.
constexpr uint32_t kInstanceSlots = 3000;

class EventManager {
 public:
  /// The queued messages of one event.
  struct EventEntry {
    EventId id;
    uint8_t anyInstance = 0;     // any-instance listeners present
    uint8_t currentList = 0;     // the message list being delivered; sends go to the other
    uint8_t queued[2] = {0, 0};  // list holds messages and the entry is pending
    PooledLinkedList<Msg> messages[2];
    uint32_t keyedCount = 0;     // {instance, event} keys of this event
    ListenerList queuedListeners;
  };

  EventManager();
  /// Deletes the registrations; listeners still alive are left unregistered.
  ~EventManager();
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  /// The id of an event name.
  static EventId MakeEventId(const char* name) { return zyn::MakeEventId(name); }

  /// Links a new node for the listener (see the class comment of EventListener).
  void Register(EventId id, EventListener* listener, bool global, bool immediate);
  /// Stores the instance id in the listener and registers it; nothing for id 0.
  void RegisterListener(EventId id, uint32_t instanceId, EventListener* listener, bool immediate);
  /// Unlinks and deletes a node; drops the event's entry when it has no listener left.
  void Unregister(EventRegistration* node, uint32_t instanceId, EventId id, bool global, bool immediate);
  /// Makes the listener's node inert and queues its removal for the next step.
  void DeferUnregister(EventListener* listener);

  /// Delivers a message now to immediate listeners and queues it for queued ones.
  void Dispatch(EventId id, const Instance* instance, Msg* msg, uint32_t userWord);
  /// Copies size bytes of payload into a new message and dispatches it.
  void Broadcast(EventId id, const Instance* instance, int32_t size, const void* payload, uint32_t userWord);
  /// Broadcast by name.
  void BroadcastByName(const char* name, const Instance* instance, int32_t size, const void* payload,
                       uint32_t userWord);
  /// Broadcast, then hands the id and payload to the instance's own message handler.
  void Send(EventId id, Instance* instance, int32_t size, const void* payload, uint32_t userWord);
  /// Send by name.
  void SendByName(const char* name, Instance* instance, int32_t size, const void* payload, uint32_t userWord);
  /// Send to the instance of a handle; nothing for a null or out-of-range handle or a
  /// slot whose instance has changed.
  void SendToInstanceHandle(EventId id, InstanceHandle handle, int32_t size, const void* payload,
                            uint32_t userWord);
  /// SendToInstanceHandle by name.
  void SendToInstanceHandleByName(const char* name, InstanceHandle handle, int32_t size, const void* payload,
                                  uint32_t userWord);
  /// Send with a message that has no payload block.
  void SendWithoutPayload(EventId id, Instance* instance, uint32_t userWord);
  /// SendWithoutPayload by name.
  void SendWithoutPayloadByName(const char* name, Instance* instance, uint32_t userWord);
  /// Dispatches messageId with the payload {5, data}, then hands (messageId, data) to the
  /// instance's message handler.
  void SendMessage(Instance* instance, EventId messageId, uintptr_t data);

  /// The per-frame step: pools, deferred unregistrations, then the queued messages.
  void ProcessQueued();

  /// The pools of messages and payloads.
  EventSysObjMgr& Pools() { return pools_; }
  /// The event being dispatched, 0 outside a dispatch.
  EventId CurrentEvent() const { return currentEvent_; }
  /// The byte count of the payload the innermost Send hands the instance's handler; 0
  /// outside a Send.
  int32_t CurrentPayloadSize() const { return currentPayloadSize_; }
  /// The entry of an event, or null.
  EventEntry* FindEntry(EventId id) const;

 private:
  struct KeyTraits {
    static uint32_t Hash(uint64_t key) { return static_cast<uint32_t>(key) * 31u ^ static_cast<uint32_t>(key >> 32); }
    static bool Equal(uint64_t a, uint64_t b) { return a == b; }
  };
  static uint64_t Key(uint32_t instanceId, EventId id) { return static_cast<uint64_t>(instanceId) << 32 | id; }

  EventEntry& FindOrAddEntry(EventId id);
  void RemoveEntry(EventEntry* entry);
  void DeliverQueued(EventEntry& entry);

  HashMap<uint64_t, ListenerList, KeyTraits> keyedListeners_;
  EventSysObjMgr pools_;
  HashMap<EventId, EventEntry*> entries_;
  ListenerList globalImmediate_;
  PooledLinkedList<EventEntry> pendingLists_[2];
  PooledLinkedList<EventEntry>* pendingA_ = &pendingLists_[0];
  PooledLinkedList<EventEntry>* pendingB_ = &pendingLists_[1];
  uint8_t collecting_ = 0;
  ListenerList globalQueued_;
  EventId currentEvent_ = 0;
  int32_t currentPayloadSize_ = 0;
};

}  // namespace zyn
