// The game base's event natives: engine events sent with an action-graph value, to no
// particular instance, to an instance object's instance, or to it and every part of its
// uber-object composite; and messages to an instance.

#include <cstring>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/core/events/ActionGraphValue.h"
#include "game/shell/scripts/natives/GameBaseNatives.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"

namespace zyn {

namespace {

// A template parameter of the sends below, so every pair of send and kind is a plain function of
// its own that the table can point to.
enum class PayloadKind { kSignal, kBool, kInt, kFloat, kVector, kString };

// The payload of the native's kind from the argument at `at`.
AGValue EventPayload(PayloadKind kind, uint32_t n, const uint32_t* a, uint32_t at) {
  // Only the kind picks how the argument word is read; nothing in the word itself tells its type.
  // A signal carries no value and leaves the argument unread.
  switch (kind) {
    case PayloadKind::kSignal: return AGValue::Signal();
    case PayloadKind::kBool: return AGValue::Bool(BoolArgument(n, a, at));
    case PayloadKind::kInt: return AGValue::Int(IntArgument(n, a, at));
    case PayloadKind::kFloat: return AGValue::Float(FloatArgument(n, a, at));
    // The answer of ReadFloats is not looked at: the zeros set beforehand are what is sent when it
    // stores nothing.
    case PayloadKind::kVector: {
      float vector[3] = {0.0f, 0.0f, 0.0f};
      ReadFloats(WordArgument(n, a, at), vector, 3);
      return AGValue::Vector(vector[0], vector[1], vector[2]);
    }
    case PayloadKind::kString: return AGValue::String(TextArgument(n, a, at));
  }
  // Reached only by a value outside the enum, as each named kind returns above.
  return AGValue::Signal();
}

// The payload goes out by address together with its size, so it has to stay alive until the call
// returns. Without an event manager the event is dropped.
void EventBroadcast(EventId id, const Instance* target, const AGValue& payload) {
  if (EventManager* events = GetEventManager())
    events->Broadcast(id, target, static_cast<int32_t>(sizeof payload), &payload, 0);
}

// The members of the instance's composite (or its parent's), in order, then the instance.
void EventBroadcastToCompositeAndInstance(EventId id, const Instance& instance, const AGValue& payload) {
  // The instance's own composite comes first, and its parent's is asked for only when it has none.
  // With neither, the instance alone gets the event.
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance);
  if (composite == nullptr) composite = GetParentComposite(&instance);
  if (composite != nullptr) {
    // A copy: a listener may end members while the event is delivered.
    const std::vector<InstanceHandle> members = composite->sections;
    // Handles are looked up one at a time, just before each send, so an instance ended by an
    // earlier listener is not reached through an old pointer.
    for (const InstanceHandle& member : members) EventBroadcast(id, member.IsSet() ? GetInstance(member) : nullptr, payload);
  }
  EventBroadcast(id, &instance, payload);
}

// Arguments: event id, then the payload. The null target is what makes the event go to no
// particular instance.
template <PayloadKind kind>
void EventSendToAll(void*, uint32_t n, const uint32_t* a, void*) {
  AGValue payload = EventPayload(kind, n, a, 1);
  EventBroadcast(static_cast<EventId>(WordArgument(n, a, 0)), nullptr, payload);
  // Comes after the broadcast because listeners read the payload through its address.
  payload.Release();
}

// Arguments: instance object, event id, payload. The object comes first here, so id and payload
// each sit one place later than in EventSendToAll.
template <PayloadKind kind>
void EventSendToInstance(void*, uint32_t n, const uint32_t* a, void*) {
  const Instance* target = InstanceOfObjectWord(WordArgument(n, a, 0));
  // Leaving before the payload is made means there is nothing to release on this path.
  if (target == nullptr) return;
  AGValue payload = EventPayload(kind, n, a, 2);
  EventBroadcast(static_cast<EventId>(WordArgument(n, a, 1)), target, payload);
  payload.Release();
}

// Takes the same arguments as EventSendToInstance. One payload serves all the members and the
// instance, so it is released once, after the last send.
template <PayloadKind kind>
void EventSendToComposite(void*, uint32_t n, const uint32_t* a, void*) {
  const Instance* target = InstanceOfObjectWord(WordArgument(n, a, 0));
  if (target == nullptr) return;
  AGValue payload = EventPayload(kind, n, a, 2);
  EventBroadcastToCompositeAndInstance(static_cast<EventId>(WordArgument(n, a, 1)), *target, payload);
  payload.Release();
}

// The message id is not the argument word itself, as with the events above, but the first word of
// the value that argument 1 refers to. If it can't be read, nothing is sent. Argument 2 is passed
// on as a raw word, with no payload built and so none to release.
void EventSendMessageToInstance(void*, uint32_t n, const uint32_t* a, void*) {
  Instance* target = InstanceOfObjectWord(WordArgument(n, a, 0));
  uint32_t message = 0;
  if (target == nullptr || !ReadFirstWord(WordArgument(n, a, 1), message)) return;
  if (EventManager* events = GetEventManager())
    events->SendMessage(target, static_cast<EventId>(message), WordArgument(n, a, 2));
}

// The three blocks of six list the payload kinds in the same order, so a kind keeps its offset:
// kFloat is fourth in each, at 16, 22 and 28. The number is the native's position for scripts, and
// changing one makes scripts call another function.
constexpr BuiltNative kEventNatives[] = {
    {13, &EventSendToAll<PayloadKind::kSignal>},       {14, &EventSendToAll<PayloadKind::kBool>},
    {15, &EventSendToAll<PayloadKind::kInt>},          {16, &EventSendToAll<PayloadKind::kFloat>},
    {17, &EventSendToAll<PayloadKind::kVector>},       {18, &EventSendToAll<PayloadKind::kString>},
    {19, &EventSendToInstance<PayloadKind::kSignal>},  {20, &EventSendToInstance<PayloadKind::kBool>},
    {21, &EventSendToInstance<PayloadKind::kInt>},     {22, &EventSendToInstance<PayloadKind::kFloat>},
    {23, &EventSendToInstance<PayloadKind::kVector>},  {24, &EventSendToInstance<PayloadKind::kString>},
    {25, &EventSendToComposite<PayloadKind::kSignal>}, {26, &EventSendToComposite<PayloadKind::kBool>},
    {27, &EventSendToComposite<PayloadKind::kInt>},    {28, &EventSendToComposite<PayloadKind::kFloat>},
    {29, &EventSendToComposite<PayloadKind::kVector>}, {30, &EventSendToComposite<PayloadKind::kString>},
    {90, &EventSendMessageToInstance},
};

}  // namespace

// GameBaseNatives copies these entries into its own table and sorts them there, so their order
// here is free.
std::span<const BuiltNative> GameBaseEventNatives() { return kEventNatives; }

}  // namespace zyn
