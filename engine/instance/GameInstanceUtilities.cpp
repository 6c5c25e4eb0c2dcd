/*
 * Answers identity questions about instances and applies changes that span several components.
 * Much of the work is forwarded to two service objects, GameInstanceParts and
 * InstanceActivationParts, while the code here fixes the order of calls and the checks before
 * them. The public builders of a layered animation component end in the same private routine and
 * differ in how they choose layer set-ups. The object tests share one tag check, which treats an
 * untagged record like a missing one; only the validity test tells the two apart.
 */
#include "engine/instance/GameInstanceUtilities.h"

#include <cstring>

#include "engine/instance/GameInstanceParts.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

namespace {

// The object header's flag byte bit of objects on the old animation layers.
constexpr uint8_t kObjectOldAnimation = 0x8;
// Offsets in an animated definition: the layer count byte and the animation word.
constexpr uint32_t kDefinitionLayerCount = 30;
constexpr uint32_t kDefinitionAnimation = 32;
// The play mode that plays an animation to its end.
constexpr uint32_t kPlayToEnd = 2;
// Global animation slots of the layers.
constexpr uint32_t kLayer1Slot = 1;
constexpr uint32_t kLayer2OldSlot = 4;
constexpr uint32_t kLayer3OldSlot = 2;

// The object's tagged record of the instance, when it carries the tag.
const ObjectFamilyTag* TaggedRecord(const void* record) {
  const auto* tag = static_cast<const ObjectFamilyTag*>(record);
  return tag != nullptr && tag->tag == ObjectFamilyTag::kTag ? tag : nullptr;
}

bool IsOldAnimationObject(const Instance& instance) {
  // An instance without object data counts as not old, so LayerSetup leaves its layers 2 and 3
  // without an animation.
  return instance.objectData != nullptr && (instance.objectData->flags & kObjectOldAnimation) != 0;
}

// Sets only the mode and animation; weights, enabled and started keep the defaults of
// AnimLayerSetup.
AnimLayerSetup SilentLayer(uint32_t mode, uint16_t animation) {
  AnimLayerSetup setup;
  setup.mode = mode;
  setup.animation = animation;
  return setup;
}

AnimLayerSetup FullLayer() {
  AnimLayerSetup setup;
  setup.weight = setup.secondWeight = 1.0f;
  setup.enabled = true;
  setup.mode = AnimLayerSetup::kWholeSkeleton;
  setup.started = true;
  return setup;
}

// The layer set-ups of the keyframe component: layer 0 plays, the others wait silent.
AnimLayerSetup LayerSetup(Instance& instance, uint32_t layer) {
  GameInstanceParts& parts = GameInstancePartsSlot().Get();
  const bool old = IsOldAnimationObject(instance);
  switch (layer) {
    case 0: return FullLayer();
    case 1: return SilentLayer(AnimLayerSetup::kAnimation, parts.SlotAnimation(instance, kLayer1Slot));
    case 2:
      // Only old animation objects fill layers 2 and 3 from slots, and the slot numbers do not
      // follow the layer numbers: layer 2 reads slot 4 and layer 3 reads slot 2.
      return old ? SilentLayer(AnimLayerSetup::kAnimation, parts.SlotAnimation(instance, kLayer2OldSlot))
                 : SilentLayer(AnimLayerSetup::kNoAnimation, AnimLayerSetup::kNone);
    case 3:
      return old ? SilentLayer(AnimLayerSetup::kAnimation, parts.SlotAnimation(instance, kLayer3OldSlot))
                 : SilentLayer(AnimLayerSetup::kNoAnimation, AnimLayerSetup::kNone);
    default: return SilentLayer(AnimLayerSetup::kNoAnimation, AnimLayerSetup::kNone);
  }
}

// A non-null definition must be readable up to byte 33, because the two-byte animation starts at
// byte 32. The component is stored and given its model before its layers are set up, and playback
// starts last.
void CreateLayeredComponent(Instance& instance, const void* definition, bool fullWeight) {
  GameInstanceParts& parts = GameInstancePartsSlot().Get();
  if (definition == nullptr || parts.AnimationLayerData(instance) == nullptr) return;
  const auto* bytes = static_cast<const uint8_t*>(definition);
  const uint32_t layers = bytes[kDefinitionLayerCount];
  void* component = parts.CreateAnimComponent(instance, layers);
  if (component == nullptr) return;
  instance.SetExtension(kAnimComponentExtension, component);
  parts.GiveModel(component, CurrentModelRecord(instance));
  // With a count of 3 and fullWeight false, layer 0 gets the full set-up, layer 1 waits on slot
  // 1's animation and layer 2 depends on the old-animation flag.
  for (uint32_t layer = 0; layer < layers; ++layer) {
    parts.SetUpLayer(component, layer, fullWeight ? FullLayer() : LayerSetup(instance, layer));
  }
  uint16_t animation;
  // Copied bytewise because an untyped definition pointer does not promise the alignment a direct
  // uint16_t read needs.
  std::memcpy(&animation, bytes + kDefinitionAnimation, sizeof(animation));
  if (animation == AnimLayerSetup::kNone) animation = 0;
  parts.PlayAnim(component, 0, 0, animation);
  parts.SetChannelMode(component, 0, 0, kPlayToEnd);
}

}  // namespace

bool IsPlayerObject(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}

InstanceUserData* GetPlayer(const Instance* instance) {
  // The head record may itself be null, so a null result does not prove that the instance is not a
  // player.
  if (!IsPlayerObject(instance) || instance->userData == nullptr) return nullptr;
  return instance->userData->head;
}

bool IsInstanceOfObject(const Instance* instance, uint32_t objectId) {
  const ObjectFamilyTag* tag = instance != nullptr ? TaggedRecord(instance->objectRecord) : nullptr;
  // Only the low half of the id takes part: 0x10005 and 0x0005 both match a record whose familyId
  // is 5.
  return tag != nullptr && tag->familyId == (objectId & 0xFFFF);
}

bool IsObjectDataOfObject(const ObjectData* objectData, uint32_t objectId) {
  const ObjectFamilyTag* tag = objectData != nullptr ? TaggedRecord(objectData->familyRecord) : nullptr;
  return tag != nullptr && tag->familyId == (objectId & 0xFFFF);
}

bool HasValidObjectRecord(const Instance& instance) {
  // TaggedRecord returns null for a missing record as well as an untagged one, so the missing case
  // has to be accepted separately first.
  return instance.objectRecord == nullptr || TaggedRecord(instance.objectRecord) != nullptr;
}

void StoreInstanceHandle(InstanceHandle& out, const Instance* instance) { out = HandleOf(instance); }

// The three switches act independently, and a missing drawable or object component just skips its
// step. Without collide flags the result is 0, but the drawable and suspended changes have already
// been made.
uint16_t ApplyPresence(Instance& instance, const PresenceSwitches& switches, int32_t collisionSet) {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) {
    if (switches.shown) {
      drawable->Show();
    } else {
      drawable->Hide();
    }
  }
  if (ObjectComponent* object = GetObjectComponent(&instance)) {
    if (switches.active) {
      object->stateFlags &= ~ObjectComponent::kSuspended;
    } else {
      object->stateFlags |= ObjectComponent::kSuspended;
    }
  }
  InstanceActivationParts& collide = InstanceActivationPartsSlot().Get();
  uint32_t flags = 0;
  if (!collide.FindCollideFlags(instance, flags)) return 0;
  collide.SwitchCollision(instance, switches.collisionOn);
  // Read again because SwitchCollision may have changed the flags; writing back the earlier value
  // would undo that.
  collide.FindCollideFlags(instance, flags);
  if (switches.collisionOn) {
    collide.SetCollideFlags(instance, flags & ~InstanceActivationParts::kCollideWasOff);
    return GameInstancePartsSlot().Get().SelectCollisionSet(instance, collisionSet);
  }
  collide.SetCollideFlags(instance, flags | InstanceActivationParts::kCollideWasOff);
  return 0;
}

void StatCounters::Add(uint32_t n, int32_t amount) {
  // The index is unsigned, so a negative value converted by the caller becomes huge and is
  // rejected here too.
  if (n >= kCounters) return;
  counters[n] += amount;
  changed = 1;
}

void UpdateGameComponents() {
  GameInstanceParts& parts = GameInstancePartsSlot().Get();
  parts.UpdateWeapons();
  parts.UpdateDynamicMarkups();
}

void CreateAnimComponent(Instance& instance, const void* animatedDefinition) {
  CreateLayeredComponent(instance, animatedDefinition, false);
}

void CreateAnimComponentIfAllowed(Instance& instance) {
  if (IsOldAnimationObject(instance)) return;
  const ObjectComponent* object = GetObjectComponent(&instance);
  if (object == nullptr) return;
  // The definition may be null here; CreateLayeredComponent checks for that before reading it.
  CreateAnimComponent(instance, object->block.Definition(ComponentWord::kAnimated));
}

void CreateFullWeightAnimComponent(Instance& instance, const void* animatedDefinition) {
  CreateLayeredComponent(instance, animatedDefinition, true);
}

}  // namespace zyn
