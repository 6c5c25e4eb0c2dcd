/*
 * Connects composites and their sections to the object family system: birth, removal, per-frame
 * update, queries and messages. At birth the composite is made with its build deferred, then given
 * its id base, its sections and its joints, in that order. Messages for either family go first to
 * the state handler on the instance's user data and reach the default dispatcher only if it does
 * not consume them. Deaths travel upward, from the last detached section to the composite, while a
 * hide message travels down to the sections.
 */
#include "engine/instance/uber/UberObjectFamilies.h"

#include "engine/core/containers/ScratchBuffer.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/BaseQuery.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/uber/SavedSectionIds.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"

namespace zyn {

namespace {

constexpr EventId kActionDie = MakeEventId("evActionDie");
constexpr EventId kActionDieSilent = MakeEventId("evActionDieSilent");
constexpr EventId kActionHide = MakeEventId("evActionHide");
constexpr EventId kRelocateLocal = MakeEventId("evControlRelocateLocal");

constexpr uint32_t kNoFamily = 0;
constexpr uint32_t kBankFamily = 4;
constexpr const char* kEngineBankNames[] = {"waterfx", "fx_weather", "particle", "generalbank"};
// The birth parameter kind a composite keeps.
constexpr uint32_t kKeptBirthParamsKind = 17;
// Object component state flags a die message sets: dead and kept.
constexpr uint32_t kDiedFlags = ObjectComponent::kDead | ObjectComponent::kKeepsState;

// The composite's saved state in the shared scratch block: a sizing pass, then the write.
void* WriteSavedStateScratch(UberObjectComposite& composite) {
  // One buffer serves every composite, so the next save may overwrite the block returned here; the
  // data has to be used or copied before that.
  static ScratchBuffer scratch;
  // A writer with no buffer only adds up the length. Both passes run the same SaveState, so the
  // composite must not change between them, or the second may not fit and the result is null.
  StateWriter sizing(nullptr, 0);
  if (!composite.SaveState(sizing)) return nullptr;
  void* block = scratch.Reserve(sizing.Length());
  auto* header = static_cast<ScratchHeader*>(block);
  StateWriter writer(header->payload, header->length);
  return composite.SaveState(writer) ? block : nullptr;
}

bool IsDie(uint32_t id) { return id == kActionDie || id == kActionDieSilent; }

// Sets the flags before telling the removal steps. SectionStateHandler depends on the dead flag
// being in place as soon as this returns.
void MarkDied(Instance& instance) {
  if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags |= kDiedFlags;
  InstanceRemovalStepsSlot().Get().MarkDead(instance);
}

void CreateNothing(Instance*, void*) {}

// The composite's per-frame callback: its joints are updated by the frame's joint pass.
void RunCompositeFamilyUpdate(Instance* instance, void*) {
  if (UberObjectComposite* composite = UberObjectComposite::FromInstance(instance)) composite->QueueJointUpdate();
}

// Damage a composite's health forwards goes to the section of the index.
class SectionHealthForwarding final : public HealthForwarding {
 public:
  // The composite is looked up on the owner's parent, so the owner is expected to be a section and
  // the index picks one of its siblings. An owner whose parent is no composite, or a section that
  // is gone, gives null.
  HealthComponent* FindSectionHealth(Instance& owner, int32_t index) override {
    const UberObjectComposite* composite = GetParentComposite(&owner);
    return composite != nullptr ? FindHealthComponent(composite->GetSectionInstance(index)) : nullptr;
  }
};

}  // namespace

uintptr_t CompositeQuery(Instance* instance, uint32_t queryId) {
  // Answered before the record is looked up, so the reply is 1 even while the instance has no
  // composite in its user data, before it is made or after it is destroyed.
  if (queryId == kQueryIsUberComposite) return 1;  // the family's instances are composites
  UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
  if (composite == nullptr) return BaseQuery(instance, queryId);
  switch (queryId) {
    case kQueryJointCount:
      return composite->joints.Count();
    case kQueryJointAt:
    case kQueryJointAtAlso: {
      const auto* index = static_cast<const uint32_t*>(Instance::QueryData());
      // The joint index comes in through the query data; missing data or an index without an entry
      // gives 0, which the caller reads as no joint.
      const UberJointEntry* entry = index != nullptr ? composite->joints.At(*index) : nullptr;
      return entry != nullptr ? reinterpret_cast<uintptr_t>(entry->parts.joint) : 0;
    }
    case kQuerySaveScratch:
      return reinterpret_cast<uintptr_t>(WriteSavedStateScratch(*composite));
    default:
      return BaseQuery(instance, queryId);
  }
}

uintptr_t SectionQuery(Instance* instance, uint32_t queryId) {
  // A section without its record gets only the base answers, so it does not report itself as an
  // uber section until CreateSection has run.
  if (GetUberObjectSection(instance) == nullptr) return BaseQuery(instance, queryId);
  UberSectionParts& parts = UberSectionPartsSlot().Get();
  switch (queryId) {
    case kQuerySectionNoValue:
      return static_cast<uintptr_t>(-1);
    case kQuerySectionPointOffset: {
      Vector3 world = {};
      Vector3 offset = {};
      // The offset is a plain difference along the world axes, without undoing the section's
      // rotation: a point at (5, 2, 0) on a section at (3, 2, 0) gives (2, 0, 0). With no point
      // primitive the zero vector is returned, not null.
      if (parts.LastPointPrimitive(*instance, world)) {
        offset = world;
        offset.SubAssign(instance->position);
        offset.w = 0.0f;
      }
      return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(offset));
    }
    case kQuerySectionMarkerPosition: {
      // The record: the position written into its first four words, the marker id its fifth.
      auto* record = static_cast<MarkerQueryRecord*>(const_cast<void*>(Instance::QueryData()));
      if (record == nullptr) return 0;
      Vector3 world = {};
      if (!parts.MarkerWorldPosition(*instance, record->markerId, world)) return 0;
      // The record is both input and output. It is written only on success, and the position fills
      // the four words before the marker id, so the id stays intact.
      record->position = world;
      return 1;
    }
    case kQueryObjectMarkerFlag: {
      const auto* bit = static_cast<const uint8_t*>(Instance::QueryData());
      constexpr uint32_t kBitMask = 0x1F;
      // The mask keeps the bit number within 0 to 31, the range of a 32-bit word: a byte of 35
      // tests bit 3.
      return bit != nullptr && parts.HasMarkerFlag(*instance, *bit & kBitMask) ? 1 : 0;
    }
    case kQueryIsUberComposite:
      return 0;
    case kQueryIsUberSection:
      return 1;
    default:
      return DefaultQueryDispatcher(instance, queryId);
  }
}

uintptr_t CompositeStateHandler(Instance* instance, const StateMessage& message) {
  UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
  if (composite == nullptr) return 0;
  if (IsDie(message.id)) {
    MarkDied(*instance);
    // Consumed, so the default dispatcher does not handle the death a second time.
    // SectionStateHandler differs here: it lets the die message through.
    return kMessageConsumed;
  }
  if (message.id == kActionHide) {
    // The composite's own drawable is hidden from birth, so hiding the object means hiding each
    // live section.
    for (const InstanceHandle handle : composite->sections) {
      if (Instance* section = GetInstance(handle))
        HandleHideMessage(*section, message.id, reinterpret_cast<const void*>(message.argument));
    }
    return kMessageConsumed;
  }
  if (message.id == kControlSaveDataEvent) {
    // The message argument is only a pointer, so the length of the saved data comes from the event
    // being delivered. Without a manager, data or a positive size nothing is loaded, but the
    // message is still consumed.
    const EventManager* events = GetEventManager();
    const int32_t size = events != nullptr ? events->CurrentPayloadSize() : 0;
    if (message.argument != 0 && size > 0) {
      StateReader reader(reinterpret_cast<const uint8_t*>(message.argument), static_cast<uint32_t>(size));
      composite->LoadState(reader);
    }
    return kMessageConsumed;
  }
  return 0;
}

uintptr_t SectionStateHandler(Instance* instance, const StateMessage& message) {
  UberObjectSection* section = GetUberObjectSection(instance);
  if (section == nullptr) return 0;
  if (IsDie(message.id)) {
    // Marked dead before the composite is asked, so that this section no longer counts as live. If
    // A stands apart and B is still attached, the death of A leaves no live detached section and
    // the composite gets a silent die, although B is alive.
    MarkDied(*instance);
    // The last section still standing apart takes its composite down with it.
    UberObjectComposite* composite = GetParentComposite(instance);
    if (composite != nullptr && !composite->HasLiveDetachedSection())
      Instance::SendMessage(composite->owner, kActionDieSilent, reinterpret_cast<const void*>(message.argument));
  } else if (message.id == kRelocateLocal && message.argument != 0) {
    const auto* offset = reinterpret_cast<const Vector3*>(message.argument);
    // The start position is shifted by the same offset as the space around it, so distances
    // measured from it stay right: an x of 5 moved by 100 becomes 105.
    section->startPosition.x += offset->x;
    section->startPosition.y += offset->y;
    section->startPosition.z += offset->z;
  }
  return 0;
}

void UberMessageHandler(Instance* instance, uint32_t messageId, const void* data) {
  // Only the head record's handler is asked; records further down the list do not see the message.
  const InstanceUserData* record = instance->userData != nullptr ? instance->userData->head : nullptr;
  if (record != nullptr && record->stateHandler != nullptr &&
      record->stateHandler(instance, {messageId, reinterpret_cast<uintptr_t>(data)}) == kMessageConsumed)
    return;
  DefaultMessageDispatcher(instance, messageId, data);
}

ServiceSlot<UberCompositeMaker>& UberCompositeMakerSlot() {
  class BaseCompositeMaker final : public UberCompositeMaker {
   public:
    UberObjectComposite* Make(Instance& instance) override {
      // The build is deferred because the birth callback sets idBase after this returns. A maker
      // that built the sections here would give them fresh ids, and the base set afterwards would
      // no longer match them.
      return new UberObjectComposite(instance, true);  // the instance's user data owns it
    }
  };
  static BaseCompositeMaker base;
  static ServiceSlot<UberCompositeMaker> slot(base, ServiceDefault::kReal);
  return slot;
}

void RunUberFamilyCallback(Instance* instance, void*) {
  ObjectComponent* object = GetObjectComponent(instance);
  if (object == nullptr) return;
  // Birth and removal share this callback, and the flag tells them apart: clear means the instance
  // is being born, set means it is leaving.
  if ((object->stateFlags & ObjectComponent::kBeingRemoved) == 0) {
    // A composite coming back from a save builds its sections under their saved ids.
    UberObjectComposite* composite = UberCompositeMakerSlot().Get().Make(*instance);
    // Has to come before BuildSections, which draws a fresh base only when this one is kNoIdBase.
    // Joints follow the build because they refer to live sections.
    composite->idBase = SavedSectionIdBase(*instance);
    composite->BuildSections();
    composite->MakeDefinedJoints();
    const IntroComponent* intro = GetIntroComponent(instance);
    const void* params = intro != nullptr ? intro->birthParams : nullptr;
    if (params != nullptr) {
      ApplyModelBirthData(*instance, params);
      // The first word of the parameters is their kind. They are applied to the model whatever the
      // kind, but only one kind is remembered, and as a pointer, so that data has to outlive its
      // use through the composite.
      if (*static_cast<const uint32_t*>(params) == kKeptBirthParamsKind) composite->birthParams = params;
    }
    return;
  }
  // The uber record goes with the rest of the instance's user data.
  DestroyUserDataComponent(*instance);
}

void RegisterUberObjectFamilies() {
  RegisterObjectFamily(kNoFamily, ObjectFamilyHandlers{});
  ObjectFamilyHandlers composite;
  composite.birth = &RunUberFamilyCallback;
  composite.removal = &RunUberFamilyCallback;
  composite.update = &RunCompositeFamilyUpdate;
  composite.query = &CompositeQuery;
  composite.message = &UberMessageHandler;
  RegisterObjectFamily(kUberCompositeFamily, composite);
  // Sections have no birth or removal callback: their composite births them and CreateSection
  // gives them their record. They have no update either, as joints are updated through the
  // composite.
  ObjectFamilyHandlers section;
  section.query = &SectionQuery;
  section.message = &UberMessageHandler;
  RegisterObjectFamily(kUberSectionFamily, section);
  ObjectFamilyHandlers bank;
  bank.birth = &CreateNothing;
  RegisterObjectFamily(kBankFamily, bank);
  for (const char* name : kEngineBankNames) AddNamedObject(name);
  // Static, so that the object handed to the slot lives on after this function returns.
  static SectionHealthForwarding forwarding;
  HealthForwardingSlot().Install(forwarding);
}

}  // namespace zyn
