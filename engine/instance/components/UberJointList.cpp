/*
 * Makes, tracks and frees the physics joints of a composite, one entry per definition index. Add
 * looks up the definition, tells the instances concerned and stores the joint; RunThresholds later
 * measures the stored joints and runs fragment events as they cross their limits. Load passes
 * saved indices through Add, then puts back the saved record numbers and range keys. Joints come
 * from UberJointParts and go back to it when an entry is destroyed, its section released or the
 * list torn down.
 */
#include "engine/instance/components/UberJointList.h"

#include <vector>

#include "engine/instance/DefaultDispatchers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/StateStreams.h"
#include "engine/instance/UberFamilyRecord.h"
#include "engine/instance/UberObjectComposite.h"
#include "engine/instance/components/UberJointDefinition.h"
#include "engine/instance/components/UberJointParts.h"

namespace zyn {

namespace {

// The object transitions a joint's making and destruction send, with its definition index.
constexpr int kJointMadeTransition = 2;
constexpr int kJointDestroyedTransition = 3;

// The result points into the loaded record and entries keep it, so the record has to outlive them.
// With a jointCount of 3, indices 0 to 2 resolve and 3 gives null.
const UberJointDefinition* DefinitionAt(const UberObjectComposite& composite, uint32_t index) {
  const UberFamilyRecord* record = UberRecordOf(composite.owner->objectRecord);
  if (record == nullptr || index >= record->jointCount) return nullptr;
  return static_cast<const UberJointDefinition*>(record->joints.Get()) + index;
}

// Null instances are skipped, so a joint with one section missing still tells the composite and
// the other section.
void TellJoint(Instance* composite, Instance* a, Instance* b, int transition, uint32_t index) {
  const int32_t payload = static_cast<int32_t>(index);
  for (Instance* told : {composite, a, b}) {
    if (told != nullptr) SendObjectTransition(*told, transition, &payload, sizeof(payload));
  }
}

bool IsMadeHere(uint8_t kind) {
  return kind != UberJointDefinition::kMotorised && kind != UberJointDefinition::kCoupling &&
         kind != UberJointDefinition::kRopeBetweenSections && kind != UberJointDefinition::kRopeToInstance;
}

// Runs the event on `state`'s way up (measure at or over) or down (threshold over measure).
void Cross(UberJointParts& parts, Instance& receiver, const UberJointDefinition& definition, const Vector3& at,
           float measure, float threshold, uint8_t& state, uint32_t overEvent, uint32_t backEvent) {
  // The state byte makes each crossing run once. With a threshold of 50, measures of 40, 50, 60
  // and 49 give nothing, the over event, nothing, then the back event.
  if (measure >= threshold && state == 0) {
    parts.RunJointEvent(receiver, definition, overEvent, at);
    state = 1;
  } else if (threshold > measure && state == 1) {
    parts.RunJointEvent(receiver, definition, backEvent, at);
    state = 0;
  }
}

}  // namespace

// Frees the joints without sending the destroyed transition, which only Destroy sends.
UberJointList::~UberJointList() {
  UberJointParts& parts = UberJointPartsSlot().Get();
  for (const auto& entry : entries_) {
    if (entry->joint != nullptr) parts.FreeJoint(entry->joint);
  }
}

UberJointEntry* UberJointList::Find(uint32_t definitionIndex) {
  for (const auto& entry : entries_) {
    if (entry->definitionIndex == definitionIndex) return entry.get();
  }
  return nullptr;
}

bool UberJointList::Add(UberObjectComposite& composite, uint32_t definitionIndex) {
  // A joint already listed counts as success and tells nobody again, so Load can call this for
  // joints that exist.
  if (Find(definitionIndex) != nullptr) return true;
  const UberJointDefinition* definition = DefinitionAt(composite, definitionIndex);
  if (definition == nullptr) return false;
  Instance* a = composite.GetSectionInstance(definition->sectionA);
  Instance* b = composite.GetSectionInstance(definition->sectionB);
  // Sent before the kind is checked, so kinds with makers of their own are announced too, although
  // Add then returns false for them.
  TellJoint(composite.owner, a, b, kJointMadeTransition, definitionIndex);
  // Section A may be missing and is passed on as a pointer; section B is passed by reference and
  // must exist.
  if (!IsMadeHere(definition->kind) || b == nullptr) return false;
  UberJointParts& parts = UberJointPartsSlot().Get();
  void* joint = parts.CreateJoint(*composite.owner, *definition, a, *b);
  if (joint == nullptr) return false;
  auto entry = std::make_unique<UberJointEntry>();
  entry->definitionIndex = definitionIndex;
  entry->definition = definition;
  entry->joint = joint;
  entries_.push_back(std::move(entry));
  if (definition->usesThresholds != 0) {
    // The made event runs on section 0, whichever sections the joint ties, and after the entry is
    // listed.
    if (Instance* first = composite.GetSectionInstance(0))
      parts.RunJointEvent(*first, *definition, kJointMadeEvent, parts.WorldAnchor(joint, false));
  }
  return true;
}

void UberJointList::Destroy(UberObjectComposite& composite, uint32_t definitionIndex) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->definitionIndex != definitionIndex) continue;
    // Refers to the loaded definition, not to the entry, so it stays valid after the erase below.
    const UberJointDefinition& definition = *(*it)->definition;
    if ((*it)->joint != nullptr) UberJointPartsSlot().Get().FreeJoint((*it)->joint);
    entries_.erase(it);
    TellJoint(composite.owner, composite.GetSectionInstance(definition.sectionA),
              composite.GetSectionInstance(definition.sectionB), kJointDestroyedTransition, definitionIndex);
    // The erase invalidated the iterator, so the loop must end here.
    return;
  }
}

// Drops each joint that has the section on either side, sending no transition.
void UberJointList::ReleaseSection(int32_t sectionIndex) {
  UberJointParts& parts = UberJointPartsSlot().Get();
  std::erase_if(entries_, [&](const std::unique_ptr<UberJointEntry>& entry) {
    if (entry->definition->sectionA != sectionIndex && entry->definition->sectionB != sectionIndex) return false;
    if (entry->joint != nullptr) parts.FreeJoint(entry->joint);
    return true;
  });
}

void UberJointList::RunThresholds(UberObjectComposite& composite) {
  UberJointParts& parts = UberJointPartsSlot().Get();
  for (const auto& entry : entries_) {
    const UberJointDefinition& definition = *entry->definition;
    if (definition.usesThresholds == 0 || entry->joint == nullptr) continue;
    const bool sideB = definition.thresholdReceiver == UberJointDefinition::kReceiverB;
    Instance* receiver = composite.GetSectionInstance(sideB ? definition.sectionB : definition.sectionA);
    // A joint whose receiving section is gone is passed over, its state bytes left as they were.
    if (receiver == nullptr) continue;
    const Vector3 at = parts.WorldAnchor(entry->joint, sideB);
    float linear = 0.0f;
    float angular = 0.0f;
    parts.Measure(entry->joint, linear, angular);
    Cross(parts, *receiver, definition, at, angular, definition.angularThreshold, entry->angularState,
          kAngularOverEvent, kAngularBackEvent);
    Cross(parts, *receiver, definition, at, linear, definition.linearThreshold, entry->linearState,
          kLinearOverEvent, kLinearBackEvent);
  }
}

bool UberJointList::Save(StateWriter& writer) const {
  uint16_t saved = 0;
  // Counted first because Load reads exactly this many records; the skip test in the loop below
  // has to match this one.
  for (const auto& entry : entries_) saved += (entry->flags & UberJointEntry::kUnsaved) == 0 ? 1 : 0;
  if (!writer.WriteU16(saved)) return false;
  for (const auto& entry : entries_) {
    if ((entry->flags & UberJointEntry::kUnsaved) != 0) continue;
    if (!(writer.WriteU16(static_cast<uint16_t>(entry->definitionIndex)) && writer.WriteU16(entry->motorRecord) &&
          writer.WriteU16(entry->limitRecord) && writer.WriteU16(entry->profileRecord) &&
          writer.WriteU16(static_cast<uint16_t>(entry->rangeKeys.size()))))
      return false;
    for (const UberJointRangeKey& key : entry->rangeKeys) {
      if (!(writer.WriteU8(key.key) && writer.WriteU16(key.section) && writer.WriteU16(key.range))) return false;
    }
  }
  return true;
}

bool UberJointList::Load(StateReader& reader, UberObjectComposite& composite) {
  uint16_t count = 0;
  if (!reader.ReadU16(count)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t index = 0;
    UberJointEntry loaded;
    uint16_t keys = 0;
    if (!(reader.ReadU16(index) && reader.ReadU16(loaded.motorRecord) && reader.ReadU16(loaded.limitRecord) &&
          reader.ReadU16(loaded.profileRecord) && reader.ReadU16(keys)))
      return false;
    // An index the object's data does not define fails the whole load; entries handled before it
    // stay in the list.
    if (DefinitionAt(composite, index) == nullptr) return false;
    for (uint16_t k = 0; k < keys; ++k) {
      UberJointRangeKey key = {};
      if (!(reader.ReadU8(key.key) && reader.ReadU16(key.section) && reader.ReadU16(key.range))) return false;
      loaded.rangeKeys.push_back(key);
    }
    // A joint whose sections are gone is not made again; its record is still read past.
    Add(composite, index);
    // Also reached for joints listed before the load: their records and range keys are replaced by
    // the saved ones.
    if (UberJointEntry* entry = Find(index)) {
      entry->motorRecord = loaded.motorRecord;
      entry->limitRecord = loaded.limitRecord;
      entry->profileRecord = loaded.profileRecord;
      entry->rangeKeys = std::move(loaded.rangeKeys);
    }
  }
  return true;
}

}  // namespace zyn
