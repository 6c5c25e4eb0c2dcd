/*
 * Turns engine events into script events. Construct stores the event name and leaves the listener
 * word 0; Attach then creates a ScriptEventListener for a game-object owner, and HandleEvent
 * passes what it hears to that owner through RaiseTypeEvent. The listener word is the owning
 * pointer, so Destroy, Assign and a new listen go through DeleteListener. The instance variant
 * also keeps the owner's word, which lets its native 0 listen on another instance later.
 */
#include "engine/script/natives/events/EventListenerValues.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/Ptr32.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/world/ReferenceWorld.h"
#include "engine/script/natives/events/ScriptEventValues.h"

namespace zyn {

namespace {

// Register at once, called during the send.
constexpr uint8_t kListenerFlags = EventListener::kRegistered | EventListener::kImmediate;
constexpr uint32_t kNoUserWord = 0xFFFFFFFFu;

// The slot's default provider fills nothing, so with it HandleEvent sends the bool false for every
// message.
class NoEventValues final : public ScriptEventValues {
 public:
  bool FillPortValue(const Msg&, uint8_t*) override { return false; }
  void ReleasePortValue(uint8_t*) override {}
};

// An address that resolves to null becomes the empty text, so the EventListener base is not given
// a null name.
const char* EventNameOf(uint32_t word) {
  const char* name = reinterpret_cast<const char*>(ScriptAddress(word));
  return name != nullptr ? name : "";
}

ScriptEventListener* NewListener(uint32_t nameWord, uint32_t introId, ScriptObject* owner, TypeEvent event) {
  return new ScriptEventListener(EventNameOf(nameWord), introId, owner, event);
}

// Zeroing the word makes a second call harmless, since deleting null does nothing.
// ListenOnReference followed by ListenOn relies on that.
void DeleteListener(uint32_t& word) {
  delete Ptr32<ScriptEventListener>::FromWord(word).Get();
  word = 0;
}

EventListenerValue& PlainAt(uint8_t* value) { return *reinterpret_cast<EventListenerValue*>(value); }
InstanceEventListenerValue& OfInstanceAt(void* value) { return *static_cast<InstanceEventListenerValue*>(value); }

// Replaces the value's listener. The owner comes from the value's own word, so Attach has to store
// it before calling this.
void ListenOn(InstanceEventListenerValue& value, uint32_t introId) {
  DeleteListener(value.listener);
  auto* owner = Ptr32<ScriptObject>::FromWord(value.owner).Get();
  value.listener =
      Ptr32<ScriptEventListener>(NewListener(value.eventName, introId, owner, TypeEvent::kInstanceEventReceived)).Word();
}

// Native 0: listen on the live instance a reference names; none when it is gone.
void ListenOnReference(void* self, uint32_t n, const uint32_t* a, void*) {
  const auto* reference = reinterpret_cast<const InstanceRefValue*>(ScriptAddress(WordArgument(n, a, 0)));
  if (reference == nullptr) return;
  InstanceEventListenerValue& value = OfInstanceAt(self);
  // The old listener goes before the live check, so a reference to a dead instance leaves the
  // value hearing nothing rather than its former instance.
  DeleteListener(value.listener);
  if (GetScriptReferenceWorld().IsInstanceLive(reference->introId))
    ListenOn(value, static_cast<uint32_t>(reference->introId));
}

constexpr BuiltNative kInstanceEventListenerNatives[] = {{0, &ListenOnReference}};

}  // namespace

ServiceSlot<ScriptEventValues>& ScriptEventValuesSlot() {
  static NoEventValues none;
  static ServiceSlot<ScriptEventValues> slot(none);
  return slot;
}

ScriptEventValues& GetScriptEventValues() { return ScriptEventValuesSlot().Get(); }

ScriptEventListener::ScriptEventListener(const char* eventName, uint32_t introId, ScriptObject* owner, TypeEvent event)
    : EventListener(eventName, introId, nullptr, kNoUserWord, kNoUserWord, kListenerFlags), owner_(owner), event_(event) {}

void* ScriptEventListener::operator new(size_t size) {
  void* block = ScriptAlloc(size);
  if (block == nullptr) FatalError("Out of memory making a script event listener\n");
  return block;
}

void ScriptEventListener::operator delete(void* block) { ScriptFree(block); }

// The value reaches the script as a port value in script memory: the message's action-graph
// value, else the bool false.
void ScriptEventListener::HandleEvent(EventId id, Msg* msg) {
  // The block is freed at the end of this call, so its address is valid only during the raise. A
  // failed allocation drops the event.
  auto* value = static_cast<uint8_t*>(ScriptAlloc(kScriptPortValueBytes));
  if (value == nullptr) return;
  memset(value, 0, kScriptPortValueBytes);
  ScriptEventValues& values = GetScriptEventValues();
  const bool filled = msg != nullptr && values.FillPortValue(*msg, value);
  // The kind is the first word and the payload is still zero from the memset, which together make
  // the bool false.
  if (!filled) StoreWord(value, kPortValueBool);
  const uint32_t arguments[2] = {id, Ptr32<uint8_t>(value).Word()};
  RaiseTypeEvent(owner_, event_, 2, arguments);
  // Only a value the provider filled is released; the plain bool false holds nothing. No member of
  // this listener is read after the raise.
  if (filled) values.ReleasePortValue(value);
  ScriptFree(value);
}

ScriptEventListener* ListenerOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<ScriptEventListener>::FromWord(LoadWord(value)).Get() : nullptr;
}

void EventListenerNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  PlainAt(value) = EventListenerValue{0, initialValue != nullptr ? LoadWord(static_cast<const uint8_t*>(initialValue)) : 0};
}

void EventListenerNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) DeleteListener(PlainAt(value).listener);
}

// A copy names the same event but owns no listener: each listener has one owning value.
void EventListenerNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  // The destination hears nothing from here on, until Attach runs on it again.
  DeleteListener(PlainAt(destination).listener);
  PlainAt(destination).eventName = reinterpret_cast<const EventListenerValue*>(source)->eventName;
}

void EventListenerNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  // An owner that is not a game object leaves the value as it was, without a new listener.
  if (value == nullptr || owner == nullptr || !GetScriptOwnerKinds().IsGameObject(*owner)) return;
  EventListenerValue& listener = PlainAt(value);
  DeleteListener(listener.listener);
  listener.listener =
      Ptr32<ScriptEventListener>(NewListener(listener.eventName, 0, owner, TypeEvent::kEventReceived)).Word();
}

void InstanceEventListenerNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  InstanceEventListenerValue& listener = OfInstanceAt(value);
  listener = InstanceEventListenerValue{0, 0, 0, 0};
  if (initialValue == nullptr) return;
  const auto* words = static_cast<const uint8_t*>(initialValue);
  // The initialiser is two words: the event name at byte 0 and the intro id at byte 4, where 0
  // means that none is given.
  listener.eventName = LoadWord(words);
  listener.introId = static_cast<int32_t>(LoadWord(words + 4));
}

void InstanceEventListenerNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) DeleteListener(OfInstanceAt(value).listener);
}

void InstanceEventListenerNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  InstanceEventListenerValue& target = OfInstanceAt(destination);
  const auto& from = *reinterpret_cast<const InstanceEventListenerValue*>(source);
  DeleteListener(target.listener);
  target.eventName = from.eventName;
  target.introId = from.introId;
  // The owner is copied too, so native 0 can start a listener on a copy that has not been attached
  // itself.
  target.owner = from.owner;
}

void InstanceEventListenerNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  if (value == nullptr || owner == nullptr) return;
  ScriptOwnerKinds& kinds = GetScriptOwnerKinds();
  if (!kinds.IsGameObject(*owner)) return;
  InstanceEventListenerValue& listener = OfInstanceAt(value);
  // Stored before ListenOn, which reads it, and kept even when no listener is made below, so that
  // native 0 can still listen later.
  listener.owner = Ptr32<ScriptObject>(owner).Word();
  // A given id wins over the owner's own: with 57 given and live, the listener hears instance 57,
  // whatever instance the owner is.
  if (listener.introId != 0) {
    // A given instance that does not exist: a listener without instance.
    const bool live = GetScriptReferenceWorld().IsInstanceLive(listener.introId);
    ListenOn(listener, live ? static_cast<uint32_t>(listener.introId) : 0);
    return;
  }
  int32_t own = 0;
  // Without a given id the owner's own instance is used; an owner that has none gets no new
  // listener here.
  if (kinds.InstanceIntroId(*owner, &own)) ListenOn(listener, static_cast<uint32_t>(own));
}

std::span<const BuiltNative> InstanceEventListenerNatives() { return kInstanceEventListenerNatives; }

}  // namespace zyn
