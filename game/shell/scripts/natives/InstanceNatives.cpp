// The instance base's natives of identity, messages and component flags: prints of the
// object name, kill and reset, ids and references, enable and burn messages, queries, the
// collide and health flags, the up-axis test, position and velocity, and the collide and
// interaction events.

#include "game/shell/scripts/natives/InstanceNatives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "platform/processor/PortableMath.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/world/markup/Markup.h"
#include "game/components/interact/ForcedInteractionRequest.h"
#include "game/net/instances/DuplicatedObjects.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/InstanceResets.h"

namespace zyn {

namespace {

// Event keys of the messages these natives send.
constexpr uint32_t kObjectEnableEvent = 0x0EA4807A;
constexpr uint32_t kObjectDisableEvent = 0x1243E3A8;
constexpr uint32_t kUseEngagementPropertiesEvent = 0xDC045FA7;
constexpr uint32_t kObjectBurnEvent = 0x293DD5B1;
// This key and the next are not sent as events of their own: they travel as the first payload word
// of a message addressed by handler name.
constexpr uint32_t kCollideEnablePrimEvent = 0x3AA6F6E4;
constexpr uint32_t kCollideDisablePrimEvent = 0x48C9CB22;
constexpr const char* kCollideMessageHandler = "CollideComponentMessageHandler";
constexpr const char* kForceInteractStart = "ForceInteractStart";
constexpr const char* kForceInteractEnd = "ForceInteractEnd";
// InstanceBurn message data: set alight, put out, and the third form.
constexpr uintptr_t kBurnStart = 2;
constexpr uintptr_t kBurnStop = 0;
// All bits set, as the message data is an unsigned word of pointer size.
constexpr uintptr_t kBurnOther = static_cast<uintptr_t>(-1);
// Queries the natives ask.
constexpr uint32_t kQueryActive = 24;
constexpr uint32_t kQueryBurning = 180;
// Component flags the natives switch.
constexpr uint32_t kNoImpactDamageFlag = CollideComponent::kNoImpactDamage;
constexpr uint32_t kHealthScriptFlag = 0x2;
// Tested in the object data's header flags, not in the component's game flags, which have their
// own bit for the same matter.
constexpr uint32_t kHeaderMirroredFlag = 0x800000;
// Pi / 180, so 90 degrees become about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453292f;

// Turns a missing name into an empty string, so the print natives below always pass on a real
// string.
const char* InstanceObjectName(const Instance& instance) {
  return instance.GetObjectName() != nullptr ? instance.GetObjectName() : "";
}

// Writes a reference as two words, the id and then a zero, so a non-null result must have room for
// eight bytes.
void InstanceStoreReference(void* result, uint32_t introId) {
  if (result == nullptr) return;
  StoreWord(static_cast<uint8_t*>(result), introId);
  StoreWord(static_cast<uint8_t*>(result) + sizeof(uint32_t), 0);
}

void InstanceLogName(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self)) AppendLogLine(InstanceObjectName(*instance), BoolArgument(n, a, 0));
}

void InstanceScreenName(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self))
    ScreenPrintText(InstanceObjectName(*instance), FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

void InstanceKill(void* self, uint32_t, const uint32_t*, void*) {
  if (Instance* instance = BoundInstance(self)) KillInstance(*instance);
}

void InstanceReset(void* self, uint32_t, const uint32_t*, void*) {
  if (Instance* instance = BoundInstance(self)) ResetInstance(*instance);
}

// Without an instance the result keeps whatever it held; native 64 below differs only in writing a
// zero reference then.
void InstanceReference(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) InstanceStoreReference(result, instance->uniqueId);
}

void InstanceReferenceOrNone(void* self, uint32_t, const uint32_t*, void* result) {
  const Instance* instance = BoundInstance(self);
  InstanceStoreReference(result, instance != nullptr ? instance->uniqueId : 0);
}

// The same id as native 12 gives, but as one plain integer. The bits are kept, so an id of
// 0x80000000 or more reads as negative in the script.
void InstanceIntroId(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreIntResult(result, static_cast<int32_t>(instance->uniqueId));
}

// Answers 0 for an instance without object data, which makes 0 the "no object" value of natives
// 14, 37 and 38.
uint32_t InstanceObjectIdOf(const Instance& instance) {
  return instance.objectData != nullptr ? instance.objectData->objectId : 0;
}

void InstanceObjectId(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreIntResult(result, static_cast<int32_t>(InstanceObjectIdOf(*instance)));
}

void InstanceEnableEvent(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self))
    Instance::SendMessage(instance, BoolArgument(n, a, 0) ? kObjectEnableEvent : kObjectDisableEvent, nullptr);
}

// The query number is a template argument, so natives 16 and 113 share this body. Any nonzero
// answer counts as true.
template <uint32_t query>
void InstanceQueryIsSet(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreBoolResult(result, Instance::Query(instance, query) != 0);
}

// Switches every markup the instance carries; nothing without a markup component.
void InstanceEnableMarkups(void* self, uint32_t n, const uint32_t* a, void*) {
  MarkupComponent* markups = FindMarkupComponent(BoundInstance(self));
  if (markups == nullptr) return;
  const bool enable = BoolArgument(n, a, 0);
  // The entries may hold nulls, so each is tested before it is switched.
  for (Markup* markup : markups->entries)
    if (markup != nullptr) markup->SetEnabled(enable);
}

// The stored bit means "no impact damage", the reverse of the argument: true clears the bit and
// false sets it. The component's other flags are kept.
void InstanceSetImpactDamage(void* self, uint32_t n, const uint32_t* a, void*) {
  CollideComponent* collide = FindCollideComponent(BoundInstance(self));
  if (collide == nullptr) return;
  if (BoolArgument(n, a, 0)) collide->flags &= ~kNoImpactDamageFlag;
  else collide->flags |= kNoImpactDamageFlag;
}

// Turns the stored bit round again, so it answers true while the bit is clear. Without a collide
// component the result is left unwritten rather than set to false.
void InstanceHasImpactDamage(void* self, uint32_t, const uint32_t*, void* result) {
  const CollideComponent* collide = FindCollideComponent(BoundInstance(self));
  if (collide != nullptr) StoreBoolResult(result, (collide->flags & kNoImpactDamageFlag) == 0);
}

void InstanceObjectReference(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) InstanceStoreReference(result, InstanceObjectIdOf(*instance));
}

// Compares the first word behind the argument with this instance's object id. That fits the
// reference native 37 writes, which holds the id in its first word. When the argument can't be
// read, the result is left unwritten.
void InstanceNamesObject(void* self, uint32_t n, const uint32_t* a, void* result) {
  uint32_t objectId = 0;
  const Instance* instance = BoundInstance(self);
  if (instance == nullptr || !ReadFirstWord(WordArgument(n, a, 0), objectId)) return;
  StoreBoolResult(result, objectId == InstanceObjectIdOf(*instance));
}

void InstancePosition(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) {
    // The script's vector takes four words; the last is set to 0 and not taken from the position.
    const float words[4] = {instance->position.x, instance->position.y, instance->position.z, 0.0f};
    StoreFloatsResult(result, words, 4);
  }
}

void InstanceVelocity(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) {
    // Starts at zero and is filled through the reference that GetVelocity takes.
    Vector3 velocity = {};
    instance->GetVelocity(velocity);
    const float words[4] = {velocity.x, velocity.y, velocity.z, 0.0f};
    StoreFloatsResult(result, words, 4);
  }
}

// The body value names the instance by a packed word, so it names nothing once the instance
// has gone.
void InstanceRigidBody(void* self, uint32_t, const uint32_t*, void* result) {
  // Needs only a result to write to: without an instance the packed form of null is still stored.
  // One word is written, unlike the two of a reference.
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), PackInstanceWord(BoundInstance(self)));
}

// Switches one bit of the health component's flag word and leaves the others as they were.
void InstanceHealthFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  HealthComponent* health = FindHealthComponent(BoundInstance(self));
  if (health == nullptr) return;
  if (BoolArgument(n, a, 0)) health->flagWord |= kHealthScriptFlag;
  else health->flagWord &= ~kHealthScriptFlag;
}

// Scripts may change the instance when no other machine owns it or is changing it.
void InstanceIsSettledHere(void* self, uint32_t, const uint32_t*, void* result) {
  // The handle is tested first, so an instance with handle 0 is settled at once and the duplicated
  // objects are asked only about the rest.
  if (Instance* instance = BoundInstance(self))
    StoreBoolResult(result, instance->netHandle == 0 || GetDuplicatedObjects().IsSettledMaster(instance->netHandle));
}

// Tells whether the instance has a flammable component at all, not whether it burns; native 113
// asks that.
void InstanceIsFlammable(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreBoolResult(result, FindFlammableComponent(instance) != nullptr);
}

// The argument word goes out unchanged as the message data.
void InstanceEngagementProperties(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  EventManager* events = GetEventManager();
  if (instance != nullptr && events != nullptr)
    events->SendMessage(instance, kUseEngagementPropertiesEvent, WordArgument(n, a, 0));
}

void InstanceHeaderMirrorFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr || instance->gameFlags == nullptr) return;
  // The two directions differ. False always clears the flag, but true sets it only if the object's
  // header carries the mirrored bit. With that bit clear, or without object data, true changes
  // nothing and a flag set earlier stays.
  if (!BoolArgument(n, a, 0)) instance->gameFlags->gameFlags &= ~GameFlagComponent::kHeaderMirrorFlag;
  else if (instance->objectData != nullptr && (instance->objectData->headerFlags & kHeaderMirroredFlag) != 0)
    instance->gameFlags->gameFlags |= GameFlagComponent::kHeaderMirrorFlag;
}

// Answers whether the root's third axis leans less than the given number of degrees from the
// world's third axis. The result is left unwritten without a root matrix.
void InstanceIsUpright(void* self, uint32_t n, const uint32_t* a, void* result) {
  Instance* instance = BoundInstance(self);
  TransformComponent* transform = TransformComponent::Of(instance);
  const Matrix* matrix = transform != nullptr ? transform->RootMatrix() : nullptr;
  if (matrix == nullptr) return;
  // Comparing cosines avoids an arc cosine, and a smaller tilt has a larger cosine. With a limit
  // of 30 degrees this is about 0.866: a unit axis tilted by 20 degrees has 0.940 and passes, one
  // tilted by 45 has 0.707 and fails. The test is strict, so a tilt equal to the limit is not
  // meant to pass.
  const float limit = zyn::Cos(FloatArgument(n, a, 0) * kDegreesToRadians);
  StoreBoolResult(result, matrix->m[2][2] > limit);
}

// The data is the value itself, carried in the message's data word, and not a pointer to anything.
template <uintptr_t data>
void InstanceBurn(void* self, uint32_t, const uint32_t*, void*) {
  Instance* instance = BoundInstance(self);
  EventManager* events = GetEventManager();
  if (instance != nullptr && events != nullptr) events->SendMessage(instance, kObjectBurnEvent, data);
}

template <uint32_t event>
void InstanceCollidePrimEvent(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  EventManager* events = GetEventManager();
  if (instance == nullptr || events == nullptr) return;
  // The inner event key comes first and the script's argument second, eight bytes in all; the
  // handler's name, not this key, addresses the message.
  const uint32_t payload[2] = {event, WordArgument(n, a, 0)};
  events->SendByName(kCollideMessageHandler, instance, static_cast<int32_t>(sizeof payload), payload, 0);
}

// The forced interactions' payload: this instance and the profile its word names (a script
// text), as the character's state control reads it.
template <const char* const* event>
void InstanceForceInteraction(void* self, uint32_t n, const uint32_t* a, void*) {
  // The message goes to the character named by the first argument, while the native's own instance
  // travels in the payload.
  Instance* character = InstanceOfReference(WordArgument(n, a, 0));
  EventManager* events = GetEventManager();
  if (character == nullptr || events == nullptr) return;
  const ForcedInteractionRequest payload = {BoundInstance(self), TextArgument(n, a, 1)};
  events->Send(EventManager::MakeEventId(*event), character, static_cast<int32_t>(sizeof payload), &payload,
                          0);
}

// The anchor operations, through the object's own version of each.
template <void (NsInstance::*operation)(IAnchor&)>
void InstanceAnchorOperation(void* self, uint32_t n, const uint32_t* a, void*) {
  // A void pointer can't be the source of a dynamic_cast, so self is first taken as the
  // ScriptObject it must point to. The checked cast then gives null for an object that is no
  // NsInstance, and nothing happens.
  auto* object = dynamic_cast<NsInstance*>(static_cast<ScriptObject*>(self));
  IAnchor* anchor = AnchorOfValue(WordArgument(n, a, 0));
  if (object != nullptr && anchor != nullptr) (object->*operation)(*anchor);
}

void InstanceDetachFromParent(void* self, uint32_t, const uint32_t*, void*) {
  if (auto* object = dynamic_cast<NsInstance*>(static_cast<ScriptObject*>(self))) object->DetachFromParent();
}

// A string literal can't be a template argument, but the address of a namespace-scope pointer can,
// so the two names are handed over through these.
constexpr const char* const kStartName = kForceInteractStart;
constexpr const char* const kEndName = kForceInteractEnd;

// Pairs each native's position with its function. Gaps are fine, since the other parts add their
// own positions and the full list is sorted later. A position should stand in one part only, as
// the gathering does not look for repeats.
constexpr BuiltNative kIdentityNatives[] = {
    {1, &InstanceLogName},
    {2, &InstanceScreenName},
    {7, &InstanceKill},
    {8, &InstanceReset},
    {12, &InstanceReference},
    {13, &InstanceIntroId},
    {14, &InstanceObjectId},
    {15, &InstanceEnableEvent},
    {16, &InstanceQueryIsSet<kQueryActive>},
    {17, &InstanceEnableMarkups},
    {20, &InstanceSetImpactDamage},
    {21, &InstanceHasImpactDamage},
    {24, &InstanceAnchorOperation<&NsInstance::AttachToAnchor>},
    {25, &InstanceAnchorOperation<&NsInstance::LinkToAnchor>},
    {26, &InstanceDetachFromParent},
    {37, &InstanceObjectReference},
    {38, &InstanceNamesObject},
    {39, &InstanceAnchorOperation<&NsInstance::MoveToAnchor>},
    {41, &InstancePosition},
    {42, &InstanceVelocity},
    {44, &InstanceRigidBody},
    {47, &InstanceHealthFlag},
    {64, &InstanceReferenceOrNone},
    {102, &InstanceIsSettledHere},
    {103, &InstanceEngagementProperties},
    {106, &InstanceHeaderMirrorFlag},
    {107, &InstanceIsUpright},
    {108, &InstanceBurn<kBurnStart>},
    {109, &InstanceBurn<kBurnStop>},
    {110, &InstanceBurn<kBurnOther>},
    {113, &InstanceQueryIsSet<kQueryBurning>},
    {114, &InstanceIsFlammable},
    {121, &InstanceCollidePrimEvent<kCollideEnablePrimEvent>},
    {122, &InstanceCollidePrimEvent<kCollideDisablePrimEvent>},
    {125, &InstanceForceInteraction<&kStartName>},
    {126, &InstanceForceInteraction<&kEndName>},
};

// Natives of the instance base over all parts: at most its 89.
constexpr size_t kInstanceNativeRoom = 89;

}  // namespace

std::span<const BuiltNative> InstanceIdentityNatives() { return kIdentityNatives; }

std::span<const BuiltNative> InstanceNatives() {
  // Built on the first call and kept for the rest of the program, so the span returned below stays
  // valid and later calls do no work. The language makes this first initialisation thread-safe.
  static const auto natives = [] {
    struct Gathered {
      std::array<BuiltNative, kInstanceNativeRoom> list{};
      size_t count = 0;
    } gathered;
    // Copies the parts one after another into the fixed array. Once 89 entries are in, further
    // ones are skipped without notice, so the room must grow along with the parts.
    for (std::span<const BuiltNative> part : {InstanceIdentityNatives(), InstancePartNatives(), InstanceVisibilityNatives(),
                                                    InstanceServiceNatives()})
      for (const BuiltNative& native : part)
        if (gathered.count < gathered.list.size()) gathered.list[gathered.count++] = native;
    // Sorts only the filled front of the array by position, since the parts' positions interleave.
    // With 60 natives gathered, entries 0 to 59 are ordered and the unused rest is not touched.
    std::sort(gathered.list.begin(), gathered.list.begin() + static_cast<std::ptrdiff_t>(gathered.count),
              [](const BuiltNative& x, const BuiltNative& y) { return x.position < y.position; });
    return gathered;
  }();
  // Covers the filled entries only, so callers don't meet the unused ones.
  return std::span<const BuiltNative>(natives.list.data(), natives.count);
}

}  // namespace zyn
