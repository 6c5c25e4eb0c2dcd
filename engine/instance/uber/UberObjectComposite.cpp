/*
 * Runs a composite from birth to removal: it births one instance per section descriptor, keeps a
 * handle to each, and passes scripts, streaming units, saves and removals on to them.
 * BuildSections is the gate for this, and StartScripts and LoadState both call it first, so a
 * deferred build happens at the latest there. Sections are reached through handles that are
 * resolved again at each use, because a section can go at any time and its slot then resolves to
 * null. Joint work is not done on the spot: composites queue themselves and RunCompositeJointPass
 * serves the queue.
 */
#include "engine/instance/uber/UberObjectComposite.h"

#include <algorithm>

#include "engine/core/events/EventId.h"
#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstancePhysicsWorld.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/InstanceScriptParts.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/uber/UberReplicas.h"

namespace zyn {

namespace {

// The collide flag that takes the composite's own collision out.
constexpr uint32_t kCollisionOffFlag = 0x8;

constexpr EventId kSectionIntroduced = MakeEventId("evInstanceIntroduced");
// The introduced message's data for a section (1: born by its composite).
const void* const kIntroducedBySection = reinterpret_cast<const void*>(uintptr_t{1});

// Composites whose joints the next joint pass updates.
std::vector<InstanceHandle>& JointUpdateQueue() {
  static std::vector<InstanceHandle> queue;
  return queue;
}

// The model index a Drawable entry names (its first word).
uint32_t DrawableModel(const void* drawable) { return *static_cast<const uint32_t*>(drawable); }

// The live section instance that carries its section record, or null.
UberObjectSection* LiveSection(InstanceHandle handle) { return GetUberObjectSection(GetInstance(handle)); }

}  // namespace

UberObjectComposite::UberObjectComposite(Instance& instance, bool deferBuild) : owner(&instance) {
  // From here the instance's user data list owns the composite, so it has to be created with new
  // and must not be deleted by its maker.
  GetOrCreateUserDataComponent(instance).Push(this);
  instance.flags |= Instance::kUberDriven;
  SetStateHandler(instance, &CompositeStateHandler, 0);
  // The composite itself is never seen or touched: its sections are.
  InstancePhysicsWorldSlot().Get().ReleaseInstanceBodies(instance);
  DefaultMessageParts& parts = DefaultMessagePartsSlot().Get();
  parts.SetDrawableHidden(instance, true);
  parts.ChangeCollideFlags(instance, kCollisionOffFlag, true);
  // One slot per descriptor, so a section's index here is also its descriptor's index, its offset
  // from the id base and its place in the save. Without a composite record the table stays empty
  // and nothing is built.
  if (const UberFamilyRecord* record = Record()) sections.assign(record->sectionCount, InstanceHandle{0, 0});
  // A deferred composite has its slots but no sections yet, which leaves the caller time to set
  // idBase before BuildSections uses it.
  if (!deferBuild) BuildSections();
}

UberObjectComposite::~UberObjectComposite() {
  // When every instance goes at once, the sections go with the rest.
  if (AreAllInstancesBeingFreed()) return;
  // Removing one section may remove others (and walk the pending set): take the handles
  // first and resolve each again just before its removal.
  const std::vector<InstanceHandle> handles = sections;
  for (const InstanceHandle handle : handles) {
    if (Instance* section = GetInstance(handle)) RemoveInstance(*section, RemovalKind::kGone, true);
  }
}

// The user data list can hold other kinds of record as well, so each is tested by its dynamic type
// and the first composite found is the answer.
UberObjectComposite* UberObjectComposite::FromInstance(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  for (InstanceUserData* record = instance->userData->head; record != nullptr; record = record->next) {
    if (auto* composite = dynamic_cast<UberObjectComposite*>(record)) return composite;
  }
  return nullptr;
}

const UberFamilyRecord* UberObjectComposite::Record() const { return UberRecordOf(owner->objectRecord); }

void UberObjectComposite::BuildSections() {
  if (sectionsBuilt) return;
  // Set before the first birth, so that a call arriving while sections are being born returns at
  // once instead of building a second time.
  sectionsBuilt = true;
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  const auto count = static_cast<int32_t>(sections.size());
  // A base set earlier, from a save, is kept; otherwise the next generated id becomes the base.
  // With base 500 and three sections the ids are 500, 501 and 502, and the counter is raised to
  // 503 so that later births do not repeat them.
  if (idBase == kNoIdBase) {
    idBase = static_cast<int32_t>(steps.NextGeneratedId());
  }
  // Ids are unsigned words: a saved base near the top wraps like the counter does.
  steps.RaiseNextGeneratedId(static_cast<uint32_t>(idBase) + static_cast<uint32_t>(count));
  const UberFamilyRecord* record = Record();
  if (record == nullptr) return;
  const UberSectionDescriptor* descriptors = record->descriptors.Get();
  // A composite mirrored on the network builds only the sections its replicated object holds,
  // and hands each one over for replication.
  const uint32_t netHandle = owner->netHandle;
  UberReplicas& replicas = UberReplicasSlot().Get();
  auto build = [&](int32_t index) {
    // Skips an index outside the table, which a priority list could name, and a slot that already
    // holds a live section. The second check is what lets the priority list and the full pass
    // below overlap without building a section twice.
    if (index < 0 || index >= count || GetInstance(sections[static_cast<size_t>(index)]) != nullptr) return;
    if (netHandle != 0) {
      const UberReplicaLookup lookup = replicas.FindComposite(netHandle);
      if (lookup != UberReplicaLookup::kFound) {
        replicas.SignalError(UberReplicaError(lookup));
        return;
      }
      if (!replicas.SectionExists(netHandle, static_cast<uint32_t>(index))) return;
    }
    Instance* section = CreateSectionInstance(descriptors[index], index);
    sections[static_cast<size_t>(index)] = section != nullptr ? section->handle : InstanceHandle{0, 0};
    if (netHandle != 0 && section != nullptr) replicas.ReplicateSection(*section);
  };
  const int32_t* priority = record->priority.Get();
  // With four sections and a priority list of 2, 0 the build order is 2, 0, 1, 3. The full pass
  // skips the two already alive, but tries a priority section again if its first birth gave null.
  for (uint32_t i = 0; priority != nullptr && i < record->priorityCount; ++i) build(priority[i]);
  for (int32_t index = 0; index < count; ++index) build(index);
}

Instance* UberObjectComposite::CreateSectionInstance(const UberSectionDescriptor& descriptor, int32_t sectionIndex) {
  ComponentBlock block;
  // The descriptor is checked for components and a Drawable entry before an instance is allocated,
  // so a section that cannot be shown takes no slot.
  if (descriptor.componentCount == 0) return nullptr;
  block.Assign(descriptor.componentCount, descriptor.components.Get());
  const void* drawable = block.Definition(ComponentWord::kDrawable);
  if (drawable == nullptr) return nullptr;
  Instance* section = AllocateInstance();
  if (section == nullptr) return nullptr;
  section->flags |= Instance::kAttached;
  const IntroComponent* intro = GetIntroComponent(owner);
  const uint32_t model = DrawableModel(drawable);
  // The section shares the composite's object data, intro record and birth parameters and starts
  // at its position and rotation; its own are the model, from the Drawable entry, and the id.
  // Index 2 under base 500 gets id 502, added as unsigned words so that a base near the top wraps.
  InitInstance(*section, owner->objectData, model, static_cast<uint32_t>(idBase) + static_cast<uint32_t>(sectionIndex),
               intro != nullptr ? intro->introRecord : nullptr, intro != nullptr ? intro->birthParams : nullptr,
               owner->position, owner->rotation);
  section->parent = owner;
  const StreamComponent* ownStream = GetStreamComponent(owner);
  StreamComponent* stream = GetStreamComponent(section);
  // The section starts in the composite's streaming units, so that both belong to the same place
  // from the first frame; CopyStreamUnitToSections keeps the current unit in step later.
  if (ownStream != nullptr && stream != nullptr) {
    stream->placementUnitId = ownStream->placementUnitId;
    stream->currentUnitId = ownStream->currentUnitId;
  }
  ObjectComponent* object = GetObjectComponent(section);
  if (object != nullptr) object->block = block;
  CreateComponentsFromBlock(*section, nullptr, 0, model, false);
  if (IntroComponent* own = GetIntroComponent(section)) own->position = section->position;
  // Previous and current placement start equal, so the section does not appear to have moved
  // during its first frame.
  section->previousPosition = section->position;
  section->previousRotation = section->rotation;
  // Sent before CreateSection, so a handler of this message does not find an UberObjectSection on
  // the instance yet.
  Instance::SendMessage(section, kSectionIntroduced, kIntroducedBySection);
  section->flags |= Instance::kAttached;
  CreateSection(*section, &descriptor, block);
  if (object != nullptr) object->stateFlags |= kSectionBuiltFlags;
  return section;
}

// The answer is the length of the whole joint list, not the number added by this call. Joints tie
// sections together, so the sections are to be built first.
uint32_t UberObjectComposite::MakeDefinedJoints() {
  const UberFamilyRecord* record = Record();
  for (uint32_t index = 0; record != nullptr && index < record->jointCount; ++index) joints.Add(*this, index);
  return joints.Count();
}

void UberObjectComposite::CreateSection(Instance& section, const UberSectionDescriptor* descriptor,
                                        const ComponentBlock& block) {
  new UberObjectSection(section, this, descriptor, block);  // the section's user data owns it
}

void UberObjectComposite::StartScripts(const void* script, const IntroRecord* placement, void* argument) {
  // Every section that can be built exists before the loop starts, so a section may attach to one
  // with a higher index.
  BuildSections();
  InstanceScriptParts& scripts = InstanceScriptPartsSlot().Get();
  scripts.Start(*owner, script, placement, argument);
  for (const InstanceHandle handle : sections) {
    Instance* section = GetInstance(handle);
    if (section == nullptr) continue;
    scripts.EnsureScriptComponent(*section);
    const UberObjectSection* record = GetUberObjectSection(section);
    const UberSectionDescriptor* descriptor = record != nullptr ? record->descriptor : nullptr;
    if (descriptor != nullptr && descriptor->script.Get() != nullptr)
      scripts.Start(*section, descriptor->script.Get(), nullptr, nullptr);
    // The target is looked up by index and is null when that section was never built or is already
    // gone; the section then stays unattached but is still registered with the action graphs.
    Instance* target = descriptor != nullptr && descriptor->attachFlag != 0 ? GetSectionInstance(descriptor->attachSection)
                                                                            : nullptr;
    HierarchyComponent* links = HierarchyComponent::Of(section);
    if (target != nullptr && links != nullptr) {
      const int16_t bone = descriptor->attachBone < 0 ? int16_t{0} : descriptor->attachBone;
      links->AttachKeepingOffset(target, kSegmentBone, bone, kSegmentBone, 0);
    }
    InstanceBirthStepsSlot().Get().RegisterWithActionGraphs(*section);
  }
}

void UberObjectComposite::CopyStreamUnitToSections() {
  const StreamComponent* own = GetStreamComponent(owner);
  if (own == nullptr) return;
  for (const InstanceHandle handle : sections) {
    StreamComponent* stream = GetStreamComponent(GetInstance(handle));
    // Sections already in the composite's unit are skipped to protect previousUnitId. A section in
    // unit 3 under a composite in unit 7 ends with previous 3 and current 7; without the skip, a
    // second call would make both 7.
    if (stream == nullptr || stream->currentUnitId == own->currentUnitId) continue;
    stream->previousUnitId = stream->currentUnitId;
    stream->currentUnitId = own->currentUnitId;
  }
}

// The handle is queued rather than a pointer, so a composite removed before the pass resolves to
// null there and is passed over. Duplicates are not filtered: a composite queued twice is run
// twice.
void UberObjectComposite::QueueJointUpdate() { JointUpdateQueue().push_back(owner->handle); }

// The slot is cleared before the survivors are counted, so the leaving section does not count as
// left even if its instance still resolves. An index outside the table clears no slot, but the
// count is still made.
void UberObjectComposite::OnSectionGone(int32_t sectionIndex) {
  joints.ReleaseSection(*this, sectionIndex);
  if (sectionIndex >= 0 && static_cast<size_t>(sectionIndex) < sections.size())
    sections[static_cast<size_t>(sectionIndex)] = InstanceHandle{0, 0};
  const bool anyLeft =
      std::any_of(sections.begin(), sections.end(), [](InstanceHandle handle) { return GetInstance(handle) != nullptr; });
  if (!anyLeft) {
    if (ObjectComponent* object = GetObjectComponent(owner)) object->stateFlags |= ObjectComponent::kDead;
    // The composite is queued, not removed on the spot, because its owner is still read below to
    // tell the replicated object.
    QueueInstanceRemoval(*owner);
  }
  TellReplicaSectionGone(sectionIndex);
}

// An instance without a net handle has nothing to tell. A failed lookup is signalled on every
// station, while the removal itself is reported by the master alone, so that it is sent once.
void UberObjectComposite::TellReplicaSectionGone(int32_t sectionIndex) {
  const uint32_t netHandle = owner->netHandle;
  if (netHandle == 0) return;
  UberReplicas& replicas = UberReplicasSlot().Get();
  const UberReplicaLookup lookup = replicas.FindComposite(netHandle);
  if (lookup != UberReplicaLookup::kFound) {
    replicas.SignalError(UberReplicaError(lookup));
  } else if (owner->IsNetMaster()) {
    replicas.SectionRemoved(netHandle, static_cast<uint32_t>(sectionIndex));
  }
}

void RunCompositeJointPass() {
  std::vector<InstanceHandle> queued;
  // Swapping the queue out first means that a composite queued while the pass runs waits for the
  // next pass, and that the vector being walked cannot grow underneath the loop.
  queued.swap(JointUpdateQueue());
  for (const InstanceHandle handle : queued) {
    if (UberObjectComposite* composite = UberObjectComposite::FromInstance(GetInstance(handle)))
      composite->joints.RunPass(*composite);
  }
}

void LogUberComposites() {
  uint32_t composites = 0;
  uint32_t sections = 0;
  uint32_t jointCount = 0;
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
    const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
    // Composites still waiting for their build are left out of all three totals. Slots whose
    // section is gone are not counted either, so the section total can be lower than the number of
    // descriptors.
    if (composite == nullptr || !composite->sectionsBuilt) continue;
    ++composites;
    jointCount += composite->joints.Count();
    for (const InstanceHandle handle : composite->sections) sections += GetInstance(handle) != nullptr ? 1 : 0;
  }
  Log("[Uber] %u composites with %u sections built, %u joints between them", composites, sections, jointCount);
}

int32_t UberObjectComposite::IndexOfSection(const Instance* section) const {
  // Needed because the slot of a gone section resolves to null: without this check a null argument
  // would match the first empty slot and return its index.
  if (section == nullptr) return -1;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (GetInstance(sections[i]) == section) return static_cast<int32_t>(i);
  }
  return -1;
}

Instance* UberObjectComposite::GetSectionInstance(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= sections.size()) return nullptr;
  return GetInstance(sections[static_cast<size_t>(index)]);
}

bool UberObjectComposite::HasLiveDetachedSection() const {
  for (const InstanceHandle handle : sections) {
    const ObjectComponent* object = GetObjectComponent(GetInstance(handle) );
    // Either flag alone rules a section out: an attached one is not standing apart, and a dead one
    // may keep its instance for a while. A gone section has no object component and is passed
    // over.
    if (object != nullptr &&
        (object->stateFlags & (UberObjectSection::kAttachedState | ObjectComponent::kDead)) == 0)
      return true;
  }
  return false;
}

bool UberObjectComposite::SaveState(StateWriter& writer) {
  // The id base has to stay the first word, since ReadSavedSectionIdBase reads it alone before the
  // sections exist.
  if (!writer.WriteU32(static_cast<uint32_t>(idBase)) || !writer.WriteU32(static_cast<uint32_t>(savedWord)))
    return false;
  // Each slot writes its present byte, even when empty, and the number of slots is not written.
  // With three sections and the middle one gone the order is 1, state, 0, 1, state, so the loader
  // must have the same section count to stay aligned.
  for (const InstanceHandle handle : sections) {
    UberObjectSection* section = LiveSection(handle);
    if (!writer.WriteU8(section != nullptr ? 1 : 0)) return false;
    if (section != nullptr && !section->SaveState(writer)) return false;
  }
  return joints.Save(writer);
}

bool UberObjectComposite::LoadState(StateReader& reader) {
  uint32_t base = 0;
  if (!reader.ReadU32(base)) return false;
  // The loaded base names the sections only while they are still to be built: sections built
  // already carry the ids of their own base, which the composite keeps agreeing with.
  if (!sectionsBuilt) idBase = static_cast<int32_t>(base);
  // Must follow the base and come before the section states, as each state is read straight into a
  // live section.
  BuildSections();
  uint32_t word = 0;
  if (!reader.ReadU32(word)) return false;
  savedWord = static_cast<int32_t>(word);
  for (const InstanceHandle handle : sections) {
    uint8_t present = 0;
    if (!reader.ReadU8(present)) return false;
    if (present != 0) {
      UberObjectSection* section = LiveSection(handle);
      // A section saved as present but missing here ends the load: nothing in the stream at this
      // level gives the length of its state, so the reader could not step over it to the next
      // section.
      if (section == nullptr || !section->LoadState(reader)) return false;
    } else if (Instance* gone = GetInstance(handle)) {
      QueueInstanceRemoval(*gone);
    }
  }
  return joints.Load(reader, *this);
}

UberObjectComposite* GetParentComposite(const Instance* instance) {
  return instance != nullptr ? UberObjectComposite::FromInstance(instance->parent) : nullptr;
}

}  // namespace zyn
