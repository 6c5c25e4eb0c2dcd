// The instance base's natives that reach other subsystems' services: anchors made on the
// instance, its markups by value, its unit, physical activity, vocals, effect intensity,
// the camera component, the ragdoll, draw masks, the fire state, the AI controller's script object and the
// interact and advertise profiles.

#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/Ptr32.h"
#include "engine/fx/spawn/InstanceEffects.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/physics/ragdolls/InstanceRagdolls.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/world/WorldHandleServices.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "engine/sound/InstanceVocals.h"
#include "game/components/InstanceInteractions.h"
#include "game/npc/AiControllerObjects.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/natives/InstanceNatives.h"
#include "game/shell/scripts/natives/NtCameraComponent.h"
#include "game/ui/InstanceDrawMasks.h"

namespace zyn {

namespace {

// A model marker value's marker index is its third word.
constexpr uint32_t kModelMarkerIndexWord = 2;
// The proxy mask bit an activated ragdoll sets.
constexpr uint32_t kRagdollProxyBit = 5;
// Draw mask bits.
constexpr uint32_t kDrawMaskBits = 64;

// self must point to a ScriptObject for the first cast to hold. The second cast checks the real
// type and gives null for an object that is no NsInstance.
NsInstance* InstanceObject(void* self) { return dynamic_cast<NsInstance*>(static_cast<ScriptObject*>(self)); }

// Argument 0 is the address of the vocal, handed on as raw bytes. Nothing plays unless both it and
// the instance are there.
void ServicePlayVocal(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  const uint8_t* vocal = ScriptAddress(WordArgument(n, a, 0));
  if (instance != nullptr && vocal != nullptr) GetInstanceVocals().Play(*instance, vocal, -1);
}

// The anchors the instance makes of itself, by its intro id.
void ServiceStoreAnchor(void* result, IAnchor* anchor) {
  // Takes over the anchor in both cases: it goes into the result value, or is deleted when the
  // caller gave no result. Callers must not touch the pointer afterwards.
  if (result != nullptr) SetAnchorValue(static_cast<uint8_t*>(result), anchor);
  else delete anchor;
}

// The anchor stores the instance's uniqueId and not its address, so it holds no pointer into the
// instance array.
void ServiceInstanceAnchor(void* self, uint32_t, const uint32_t*, void* result) {
  if (Instance* instance = BoundInstance(self)) ServiceStoreAnchor(result, new BaseInstanceAnchor(instance->uniqueId));
}

// The bone index from argument 0 is passed on as it comes, with no range test here.
void ServiceBoneAnchor(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self))
    ServiceStoreAnchor(result, new BaseInstanceBoneAnchor(instance->uniqueId, IntArgument(n, a, 0)));
}

// The marker index is narrowed to 16 bits, so it is expected to lie between -32768 and 32767.
void ServiceMarkerAnchor(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self))
    ServiceStoreAnchor(result, new ModelMarkerAnchor(instance->uniqueId, static_cast<int16_t>(IntArgument(n, a, 0))));
}

// Does the same as ServiceMarkerAnchor, but takes the index out of a marker value. The instance is
// the bound one; the value's other words are not looked at.
void ServiceModelMarkerValueAnchor(void* self, uint32_t n, const uint32_t* a, void* result) {
  Instance* instance = BoundInstance(self);
  const uint8_t* marker = ScriptAddress(WordArgument(n, a, 0));
  if (instance == nullptr || marker == nullptr) return;
  // Word 2 begins 8 bytes into the value, so the value must be at least 12 bytes long.
  const auto index = static_cast<int32_t>(LoadWord(marker + kModelMarkerIndexWord * sizeof(uint32_t)));
  ServiceStoreAnchor(result, new ModelMarkerAnchor(instance->uniqueId, static_cast<int16_t>(index)));
}

// Physically active: drawn (its drawable shown) and colliding.
void ServicePhysicallyActive(void* self, uint32_t, const uint32_t*, void* result) {
  // Both components are required: an instance without a drawable or without a collide component
  // counts as not active. Without an instance the result stays unwritten.
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  const InstanceDrawable* drawable = InstanceDrawable::Of(instance);
  const CollideComponent* collide = FindCollideComponent(instance);
  StoreBoolResult(result, drawable != nullptr && (drawable->flags & InstanceDrawable::kHidden) == 0 &&
                              collide != nullptr && (collide->flags & CollideComponent::kCollisionOff) == 0);
}

// The markup a value names, when the instance carries markups; null otherwise.
void* ServiceMarkupOfValue(void* self, uint32_t address) {
  // The instance's markup component serves only as a gate. The markup itself is resolved from the
  // value, so the pointer returned does not come from that component.
  const uint8_t* value = ScriptAddress(address);
  if (value == nullptr || FindMarkupComponent(BoundInstance(self)) == nullptr) return nullptr;
  return ResolveMarkupValue(value);
}

void ServiceEnableMarkup(void* self, uint32_t n, const uint32_t* a, void*) {
  ScriptWorldHandles& world = GetScriptWorldHandles();
  // The permission is asked only after a markup was found. While the world refuses changes, the
  // call passes without effect.
  if (void* markup = ServiceMarkupOfValue(self, WordArgument(n, a, 0)); markup != nullptr && world.MayChangeMarkups())
    world.SetMarkupEnabled(markup, BoolArgument(n, a, 1));
}

void ServiceMarkupActive(void* self, uint32_t n, const uint32_t* a, void* result) {
  // A missing value leaves the result unwritten. A value that resolves to no markup does store an
  // answer, which is false.
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  void* markup = ServiceMarkupOfValue(self, WordArgument(n, a, 0));
  StoreBoolResult(result, markup != nullptr && GetScriptWorldHandles().IsMarkupActive(markup));
}

// Argument 0 applies to the instance's effects as a whole; there is no argument that picks a
// single effect.
void ServiceEffectIntensity(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self)) GetInstanceEffects().SetIntensity(*instance, FloatArgument(n, a, 0));
}

// Works on the script object instead of the bound instance, because the move is a method of
// NsInstance. The anchor and the offset must both be readable, otherwise the object stays where it
// is.
void ServiceMoveToAnchorOffset(void* self, uint32_t n, const uint32_t* a, void*) {
  NsInstance* object = InstanceObject(self);
  IAnchor* anchor = AnchorOfValue(WordArgument(n, a, 0));
  float offset[3] = {};
  if (object == nullptr || anchor == nullptr || !ReadFloats(WordArgument(n, a, 1), offset, 3)) return;
  // The three floats read fill x, y and z; w is set to 0 so that it has a defined value.
  object->MoveToAnchorOffset(*anchor, Vector3{offset[0], offset[1], offset[2], 0.0f});
}

void ServiceUnitReference(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = BoundInstance(self);
  const StreamComponent* stream = GetStreamComponent(instance);
  if (instance == nullptr || result == nullptr) return;
  // An instance without a stream component still gets a reference written, with unit id 0, so the
  // script does not keep what the result held before.
  SetUnitRef(*static_cast<UnitRefValue*>(result), stream != nullptr ? stream->currentUnitId : 0);
}

// The order matters: an instance without ragdoll presets is turned away first, and the proxy's
// mask bit is set only after Activate reports success. A failed activation therefore leaves the
// mask unchanged.
void ServiceActivateRagdoll(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  InstanceRagdolls& ragdolls = GetInstanceRagdolls();
  if (instance == nullptr || !ragdolls.HasPresets(*instance)) return;
  if (!ragdolls.Activate(*instance, IntArgument(n, a, 0))) return;
  // The proxy component is optional; the ragdoll stays active without one.
  if (ProxyComponent* proxy = FindProxyComponent(instance)) proxy->SetMaskBit(true, kRagdollProxyBit);
}

// Needs no test for a running ragdoll here; the request is handed to Deactivate for any bound
// instance.
void ServiceEndRagdoll(void* self, uint32_t, const uint32_t*, void*) {
  if (Instance* instance = BoundInstance(self)) GetInstanceRagdolls().Deactivate(*instance);
}

// Bits past the mask's 64 are refused rather than handed on.
void ServiceDrawMaskBit(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  // The unsigned cast lets one comparison cover both ends: bits 0 to 63 pass, 64 is refused, and
  // -1 becomes 4294967295 and is refused too.
  const auto bit = static_cast<uint32_t>(IntArgument(n, a, 0));
  if (instance != nullptr && bit < kDrawMaskBits) GetInstanceDrawMasks().SetBit(*instance, bit, BoolArgument(n, a, 1));
}

// The pointer is borrowed, since the component's fireState keeps ownership, so it should not be
// held beyond the call. Null covers both a missing component and a component without a state.
FlammableState* ServiceFireState(void* self) {
  FlammableComponent* fire = FindFlammableComponent(BoundInstance(self));
  return fire != nullptr ? fire->fireState.get() : nullptr;
}

// Sets the timer on an existing fire state only; it does not create one.
void ServiceFireTimer(void* self, uint32_t n, const uint32_t* a, void*) {
  if (FlammableState* state = ServiceFireState(self)) state->SetTimer(FloatArgument(n, a, 0));
}

// Argument 0 chooses the direction: false disables at once, true goes on to look up the definition
// that enabling needs.
void ServiceFlammability(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  if (!BoolArgument(n, a, 0)) {
    DisableFlammability(*instance);
    return;
  }
  const ObjectComponent* object = GetObjectComponent(instance);
  // The definition comes from the object's component block. It is null when the instance has no
  // object component, and that null is passed to EnableFlammability as it stands.
  const void* data = object != nullptr ? object->block.Definition(ComponentWord::kFlammable) : nullptr;
  EnableFlammability(*instance, static_cast<const FlammableData*>(data));
}

// Does nothing without a fire state, so a block requested before the state exists is not
// remembered.
void ServiceBlockFire(void* self, uint32_t n, const uint32_t* a, void*) {
  if (FlammableState* state = ServiceFireState(self)) state->SetFireBlocked(BoolArgument(n, a, 0));
}

void ServiceFireBlocked(void* self, uint32_t, const uint32_t*, void* result) {
  // Tested separately because ServiceFireState gives null for several reasons. Without an instance
  // nothing is stored; an instance without a fire state answers false.
  if (BoundInstance(self) == nullptr) return;
  const FlammableState* state = ServiceFireState(self);
  StoreBoolResult(result, state != nullptr && state->FireBlocked());
}

void ServiceControllerObject(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr || result == nullptr) return;
  ScriptObject* controller = GetAiControllerObjects().ControllerObject(*instance);
  // Marked before the reference is stored, so that a collection already in its marking phase
  // counts the object as reached while the script holds it.
  GCMarkIfMarking(controller);
  // Script references are 32-bit words, so the pointer is converted through Ptr32 before it is
  // written.
  StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(controller).Word());
}

// The instances a profile switch reaches: each section of a composite, else the instance.
std::vector<Instance*> ServiceProfileTargets(Instance& instance) {
  // A composite contributes its sections but not itself, and sections whose handle leads to no
  // instance are left out. Three sections with one unresolved give two targets; with none resolved
  // the list is empty and the caller's loop does nothing.
  std::vector<Instance*> targets;
  if (const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance)) {
    for (const InstanceHandle& section : composite->sections)
      if (Instance* target = GetInstance(section)) targets.push_back(target);
  } else {
    targets.push_back(&instance);
  }
  return targets;
}

// The script passes the switch first and the profile's name second, the reverse of the order the
// service takes.
void ServiceInteractProfile(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  for (Instance* target : ServiceProfileTargets(*instance))
    GetInstanceInteractions().EnableInteractProfile(*target, TextArgument(n, a, 1), BoolArgument(n, a, 0));
}

// Unlike the interact form, this reaches the bound instance alone and does not spread to a
// composite's sections.
void ServiceAdvertiseProfile(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self))
    GetInstanceInteractions().EnableAdvertiseProfile(*instance, TextArgument(n, a, 1), BoolArgument(n, a, 0));
}

// The character comes from argument 0 and is passed first, before the instance whose interaction
// is denied. Swapping the two would still compile, since both are instances.
void ServiceDenyInteract(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  Instance* character = InstanceOfReference(WordArgument(n, a, 0));
  if (instance != nullptr && character != nullptr)
    GetInstanceInteractions().DenyInteract(*character, *instance, IntArgument(n, a, 1));
}

// Has the same arguments and order as ServiceDenyInteract, with the advertise side as its target.
void ServiceDenyAdvertise(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  Instance* character = InstanceOfReference(WordArgument(n, a, 0));
  if (instance != nullptr && character != nullptr)
    GetInstanceInteractions().DenyAdvertise(*character, *instance, IntArgument(n, a, 1));
}

// The instance's camera component as a script value; none without an instance.
void ServiceCameraComponent(void* self, uint32_t, const uint32_t*, void* result) {
  // The instance is not tested here: a null one is passed on, so the result is written in that
  // case as well.
  if (result != nullptr) SetCameraComponentValue(static_cast<uint8_t*>(result), BoundInstance(self));
}

// The positions interleave with those of the other instance tables, for example 22 in kPartNatives
// and 23 here. A position should appear in one table only, as all of them serve the same script
// type.
constexpr BuiltNative kServiceNatives[] = {
    {0, &ServicePlayVocal},
    {3, &ServiceInstanceAnchor},
    {4, &ServiceBoneAnchor},
    {5, &ServiceMarkerAnchor},
    {6, &ServiceModelMarkerValueAnchor},
    {10, &ServicePhysicallyActive},
    {18, &ServiceEnableMarkup},
    {19, &ServiceMarkupActive},
    {23, &ServiceEffectIntensity},
    {40, &ServiceMoveToAnchorOffset},
    {43, &ServiceUnitReference},
    {45, &ServiceCameraComponent},
    {46, &ServiceActivateRagdoll},
    {48, &ServiceEndRagdoll},
    {105, &ServiceDrawMaskBit},
    {111, &ServiceFireTimer},
    {112, &ServiceFlammability},
    {115, &ServiceBlockFire},
    {116, &ServiceFireBlocked},
    {123, &ServiceControllerObject},
    {124, &ServiceInteractProfile},
    {127, &ServiceDenyInteract},
    {128, &ServiceAdvertiseProfile},
    {129, &ServiceDenyAdvertise},
};

}  // namespace

// Refers to the constant table in place, so the span stays valid for the whole run.
std::span<const BuiltNative> InstanceServiceNatives() { return kServiceNatives; }

}  // namespace zyn
