#pragma once
// A listener for one event on one instance (or on none, or on any).
//
//   class DoorListener : public zyn::EventListener {
//    public:
//     DoorListener(zyn::Instance* door)
//         : EventListener("DoorOpened", door, nullptr, -1, -1, zyn::EventListener::kRegistered) {}
//     void HandleEvent(zyn::EventId id, zyn::Msg* msg) override { ... }
//   };
//
// A registered listener (kRegistered) registers at construction and asks for a deferred
// unregistration at destruction: its node goes inert at once, so it may be destroyed
// from inside its own HandleEvent, and nothing calls into it afterwards.

#include <cstdint>

#include "engine/core/events/EventId.h"

namespace zyn {

class EventListener;
class Instance;
class Msg;

/// Called instead of HandleEvent when set.
using EventCallback = void (*)(EventListener* listener, EventId id, Msg* msg);

/// The node that links a listener into the manager; an inert node has no listener.
struct EventRegistration {
  EventListener* listener;
  EventRegistration* next;
  EventRegistration* prev;
};

class EventListener {
 public:
  static constexpr uint8_t kRegistered = 1;   // register at construction, unregister at destruction
  static constexpr uint8_t kImmediate = 2;    // called during the send; else at the next event step
  static constexpr uint8_t kAnyInstance = 4;  // hears the event on every instance that allows it
  static constexpr uint32_t kAnyInstanceId = 0xFFFFFFFFu;
  static constexpr uint32_t kUnsetUserWord = 0xFFFFFFFFu;

  /// Not registered: event id 0, instance id 0, user words unset.
  EventListener() = default;
  /// For a named event on an instance (null: events without instance).
  EventListener(const char* eventName, const Instance* instance, EventCallback callback, uint32_t userWord1,
                uint32_t userWord2, uint8_t flags);
  /// For an event id on an instance.
  EventListener(EventId id, const Instance* instance, EventCallback callback, uint32_t userWord1,
                uint32_t userWord2, uint8_t flags);
  /// For a named event on an instance id.
  EventListener(const char* eventName, uint32_t instanceId, EventCallback callback, uint32_t userWord1,
                uint32_t userWord2, uint8_t flags);
  /// For an event id on an instance id.
  EventListener(EventId id, uint32_t instanceId, EventCallback callback, uint32_t userWord1, uint32_t userWord2,
                uint8_t flags);
  /// With kRegistered, asks the manager for a deferred unregistration.
  virtual ~EventListener();
  EventListener(const EventListener&) = delete;
  EventListener& operator=(const EventListener&) = delete;

  /// Receives an event (unless a callback is set).
  virtual void HandleEvent(EventId id, Msg* msg) { (void)id, (void)msg; }

  /// Stores the fields and registers when kRegistered is set and the id is not 0.
  void Register(EventId id, uint32_t instanceId, EventCallback callback, uint32_t userWord1, uint32_t userWord2,
                uint8_t flags);

  uint32_t userWord1 = kUnsetUserWord;
  uint32_t userWord2 = kUnsetUserWord;
  EventCallback callback = nullptr;
  EventId eventId = 0;
  uint8_t flags = 0;
  uint8_t global = 0;          // set for a listener of every event
  uint32_t instanceId = 0;     // intro unique id; 0 without instance; kAnyInstanceId for any
  EventRegistration* node = nullptr;
};

}  // namespace zyn
