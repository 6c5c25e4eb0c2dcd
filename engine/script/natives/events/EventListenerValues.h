#pragma once
// Script values that hear engine events: an event listener (from senders without an
// instance) and an instance event listener (events sent to one instance). Each owns an
// engine listener that forwards every event it hears to its owner's game-base event, with
// the event's value.
//
//   made by registration for the "eventlistener" and "instanceeventlistener" rows; the
//   initialisers are {event name text} and {event name text, intro id}

#include <cstdint>
#include <span>

#include "engine/core/events/EventListener.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/natives/events/TypeEvents.h"

namespace zyn {

class ScriptObject;

/// The engine listener a value owns: it raises its owner's event with (event id, value).
class ScriptEventListener : public EventListener {
 public:
  /// Registers at once for the named event on the intro id (0: events without instance).
  ScriptEventListener(const char* eventName, uint32_t introId, ScriptObject* owner, TypeEvent event);
  void HandleEvent(EventId id, Msg* msg) override;
  ScriptObject* Owner() const { return owner_; }

  /// Listeners live in the game heap, so their values can name them with a 32-bit word.
  static void* operator new(size_t size);
  static void operator delete(void* block);

 private:
  ScriptObject* owner_;
  TypeEvent event_;
};

/// An event listener value (8 bytes): the listener's address word and the event name's.
struct EventListenerValue {
  uint32_t listener;
  uint32_t eventName;
};
static_assert(sizeof(EventListenerValue) == 8);

/// An instance event listener value (16 bytes): listener, event name, intro id (0 none),
/// and the owner's address word.
struct InstanceEventListenerValue {
  uint32_t listener;
  uint32_t eventName;
  int32_t introId;
  uint32_t owner;
};
static_assert(sizeof(InstanceEventListenerValue) == 16);

class EventListenerNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

class InstanceEventListenerNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// The listener a value owns, or null.
ScriptEventListener* ListenerOf(const uint8_t* value);

std::span<const BuiltNative> InstanceEventListenerNatives();

}  // namespace zyn
