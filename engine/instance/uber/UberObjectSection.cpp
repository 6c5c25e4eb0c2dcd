/*
 * Binds a section instance to its composite and carries its state through save and load. The
 * constructor hooks the record into the instance's user data and routes birth, removal, queries,
 * updates and messages to the uber handlers; the destructor tells the composite which section
 * went. SaveState and LoadState walk one stream layout in the same order, so a field added to one
 * must be added at the same place in the other. Animation, markup and collision go through the
 * parts service in force.
 */
#include "engine/instance/uber/UberObjectSection.h"

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "engine/instance/components/uberjoints/UberMotorisedJoint.h"

namespace zyn {

namespace {

constexpr uint32_t kBitsPerWord = 32;

// The section's per-frame step: its motorised drive.
void RunSectionUpdate(Instance* instance, void*) {
  if (instance != nullptr) RunSectionMotorFrame(*instance);
}

// Words of the disabled-primitive bit set: one more than the full words, as saves have it.
uint32_t DisabledWordCount(uint32_t primitives) { return primitives / kBitsPerWord + 1; }

}  // namespace

UberObjectSection::UberObjectSection(Instance& instance, UberObjectComposite* ownerComposite,
                                     const UberSectionDescriptor* sectionDescriptor, const ComponentBlock& sectionBlock)
    : startPosition(instance.position),
      owner(&instance),
      descriptor(sectionDescriptor),
      composite(ownerComposite),
      block(sectionBlock) {
  GetOrCreateUserDataComponent(instance).Push(this);
  // An instance without an object component gets no family or handlers here, yet the state handler
  // below is still set.
  if (ObjectComponent* object = GetObjectComponent(&instance)) {
    object->familyId = kUberSectionFamily;
    object->handlers.birth = &RunUberFamilyCallback;
    object->handlers.removal = &RunUberFamilyCallback;
    object->handlers.query = &SectionQuery;
    object->handlers.update = &RunSectionUpdate;
    object->handlers.message = &UberMessageHandler;
  }
  SetStateHandler(instance, &SectionStateHandler, 0);
  if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags |= kAttachedState;
}

UberObjectSection::~UberObjectSection() {
  // The composite is gone already when it is the one removing its sections; when every
  // instance goes at once, so does it.
  if (AreAllInstancesBeingFreed()) {
    owner = nullptr;
    return;
  }
  // The parent is looked up through the instance, not through the stored composite pointer, which
  // may outlive the composite. The owner is cleared last because both the parent and the section
  // index are found from it.
  if (UberObjectComposite* parent = GetParentComposite(owner)) parent->OnSectionGone(parent->IndexOfSection(owner));
  owner = nullptr;
}

UberObjectSection* GetUberObjectSection(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  for (InstanceUserData* record = instance->userData->head; record != nullptr; record = record->next) {
    // User data can hold records of other types, so the cast skips those and the first section
    // found wins.
    if (auto* section = dynamic_cast<UberObjectSection*>(record)) return section;
  }
  return nullptr;
}

bool UberObjectSection::SaveState(StateWriter& writer) {
  UberSectionParts& parts = UberSectionPartsSlot().Get();
  if (!owner->SaveState(writer)) return false;
  SectionAnimation animation;
  const bool animated = parts.ReadAnimation(*owner, animation);
  // This byte tells LoadState whether the animation fields follow; without it the user words would
  // be read from the wrong offset.
  if (!writer.WriteU8(animated ? 1 : 0)) return false;
  if (animated && !(writer.WriteU16(animation.animationId) && writer.WriteU16(animation.frame) &&
                    writer.WriteU32(animation.playMode)))
    return false;
  const MeshComponent* mesh = MeshComponent::Of(owner);
  // A section without a mesh still writes zeros, which keeps this part of the layout fixed. A base
  // model of -1 widens to 0xFFFFFFFF and narrows back to -1 on load.
  const uint32_t modelWord = mesh != nullptr ? static_cast<uint32_t>(mesh->baseModel) : 0;
  const uint8_t modelIndex = mesh != nullptr ? static_cast<uint8_t>(mesh->currentModel) : 0;
  if (!(writer.WriteU32(userWord) && writer.WriteU32(kindWord) && writer.WriteU32(modelWord) &&
        writer.WriteU8(modelIndex) && writer.WriteU8(markupFlag)))
    return false;
  uint32_t primitives = 0;
  // No word count is written in this case, not even zero; LoadState asks the same question and
  // then reads nothing more.
  if (!parts.CountCollisionPrimitives(*owner, primitives)) return true;
  // The bit set is sized from the record's primitives: any count fits.
  std::vector<uint32_t> disabled(DisabledWordCount(primitives), 0);
  for (uint32_t i = 0; i < primitives; ++i) {
    // Primitive 37 lands in word 1 (37 / 32), bit 5 (37 % 32).
    if (!parts.IsPrimitiveEnabled(*owner, i)) disabled[i / kBitsPerWord] |= 1u << (i % kBitsPerWord);
  }
  if (!writer.WriteU32(static_cast<uint32_t>(disabled.size()))) return false;
  for (const uint32_t word : disabled) {
    if (!writer.WriteU32(word)) return false;
  }
  return true;
}

bool UberObjectSection::LoadState(StateReader& reader) {
  UberSectionParts& parts = UberSectionPartsSlot().Get();
  owner->LoadState(reader);
  uint8_t animated = 0;
  if (!reader.ReadU8(animated)) return false;
  if (animated != 0) {
    SectionAnimation animation;
    if (!(reader.ReadU16(animation.animationId) && reader.ReadU16(animation.frame) &&
          reader.ReadU32(animation.playMode)))
      return false;
    parts.RestoreAnimation(*owner, animation);
  }
  // Brought back from the removal its composite's load gave it (it or its composite queued).
  if (UnqueueInstance(*owner)) ForgetInstanceRemoval(*owner);
  uint32_t modelWord = 0;
  uint8_t modelIndex = 0;
  if (!(reader.ReadU32(userWord) && reader.ReadU32(kindWord) && reader.ReadU32(modelWord) &&
        reader.ReadU8(modelIndex) && reader.ReadU8(markupFlag)))
    return false;
  // The model goes in before the primitives are counted below, because the count is that of the
  // current model. Without a mesh the values read are dropped.
  if (MeshComponent* mesh = MeshComponent::Of(owner)) {
    mesh->baseModel = static_cast<int8_t>(modelWord);
    mesh->currentModel = static_cast<int8_t>(modelIndex);
  }
  if (markupFlag != 0) parts.RefreshMarkup(*owner);
  uint32_t primitives = 0;
  if (!parts.CountCollisionPrimitives(*owner, primitives)) return true;
  uint32_t words = 0;
  if (!reader.ReadU32(words)) return false;
  // A count the model's primitives or the stream cannot hold is refused, nothing disabled.
  if (words > DisabledWordCount(primitives) || words > reader.Remaining() / sizeof(uint32_t)) return false;
  for (uint32_t w = 0; w < words; ++w) {
    uint32_t bits = 0;
    // Cannot run short: the word count was compared with what remains in the stream.
    reader.ReadU32(bits);
    for (uint32_t b = 0; b < kBitsPerWord; ++b) {
      const uint32_t index = w * kBitsPerWord + b;
      // With 40 primitives, two words hold 64 bits; bits 40 to 63 name no primitive and are
      // skipped. A clear bit leaves its primitive as it is.
      if ((bits & (1u << b)) != 0 && index < primitives) parts.DisablePrimitive(*owner, index);
    }
  }
  return true;
}

}  // namespace zyn
