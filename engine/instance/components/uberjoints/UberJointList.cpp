/*
 * Builds, changes and takes down the joints of an uber composite from the definitions in its
 * object data. Add resolves the tied sections and announces the joint, then MakeParts builds the
 * physics parts by the definition's kind, and the entry joins the list once that succeeds. On
 * removal the entry leaves the list first and Retire lets go of its motors and rope; Destroy and
 * ReleaseSection then free the joint as well. Physics work goes through the service in
 * UberJointPartsSlot, so the service that made a joint must still be installed when that joint is
 * freed.
 */
#include "engine/instance/components/uberjoints/UberJointList.h"

#include <algorithm>

#include "engine/core/math/Scalar.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberMotorisedJoint.h"

namespace zyn {

namespace {

// The object transitions a joint's making and destruction send, with its definition index;
// and those of a joint range's limit reached and left.
constexpr int kJointMadeTransition = 2;
constexpr int kJointDestroyedTransition = 3;
constexpr int kRangeReachedTransition = 13;
constexpr int kRangeLeftTransition = 14;
// The simulation's coupling type: its breaking wakes no body.
constexpr uint8_t kCouplingType = 13;
constexpr int32_t kAllMotorAxes = -1;
// SetMotorEnabled accepts axis 0 to 2, and -1 for all of them.
constexpr uint32_t kMotorAxes = 3;

// The result points into the object data's joint table and is kept in the entry as a borrowed
// pointer, so the table has to outlive the entries made from it.
const UberJointDefinition* DefinitionAt(const UberObjectComposite& composite, uint32_t index) {
  const UberFamilyRecord* record = UberRecordOf(composite.owner->objectRecord);
  if (record == nullptr || index >= record->jointCount) return nullptr;
  return static_cast<const UberJointDefinition*>(record->joints.Get()) + index;
}

// The record of a table of the composite's object data, or null past its end.
const void* RecordAt(const UberObjectComposite& composite, UberJointRecordKind kind, uint16_t index) {
  const UberFamilyRecord* record = UberRecordOf(composite.owner->objectRecord);
  if (record == nullptr) return nullptr;
  // The tables are walked by bytes with the record size as stride: with a count of 3, index 2
  // starts 2 * size bytes in and index 3 gives null.
  const auto at = [index](uint32_t count, const void* table, uint32_t size) -> const void* {
    return index < count ? static_cast<const uint8_t*>(table) + static_cast<size_t>(index) * size : nullptr;
  };
  switch (kind) {
    case UberJointRecordKind::kMotor:
      return at(record->motorCount, record->motors.Get(), kJointMotorRecordSize);
    case UberJointRecordKind::kLimit:
      return at(record->limitCount, record->limits.Get(), kJointLimitRecordSize);
    case UberJointRecordKind::kRangeProfile:
      return at(record->profileCount, record->profiles.Get(), kJointProfileRecordSize);
  }
  return nullptr;
}

// Returns a reference so that SetRecord can write the chosen index in place. The range-profile
// case leaves the switch for the last return, which gives every path a value.
uint16_t& RecordIndexOf(UberJointEntry& entry, UberJointRecordKind kind) {
  switch (kind) {
    case UberJointRecordKind::kMotor:
      return entry.motorRecord;
    case UberJointRecordKind::kLimit:
      return entry.limitRecord;
    case UberJointRecordKind::kRangeProfile:
      break;
  }
  return entry.profileRecord;
}

// The sections a definition ties, by the layout its kind reads.
void TiedSections(const UberJointDefinition& definition, int32_t& a, int32_t& b) {
  if (IsRopeKind(definition.kind)) {
    a = DefinitionWord<int32_t>(definition, UberRopeLayout::kSectionA);
    b = DefinitionWord<int32_t>(definition, UberRopeLayout::kSectionB);
  } else {
    a = definition.sectionA;
    b = definition.sectionB;
  }
}

// A null receiver is skipped, which lets callers pass a missing section without checking it first.
void Tell(Instance* told, int transition, uint32_t index) {
  const int32_t payload = static_cast<int32_t>(index);
  if (told != nullptr) SendObjectTransition(*told, transition, &payload, sizeof(payload));
}

// What the joint-broken callback does for an entry the list has let go of: motors off, the
// rope released, the sections' bodies woken (not for a coupling or an unsaved joint).
void Retire(UberObjectComposite& composite, const UberJointEntry& entry) {
  UberJointParts& parts = UberJointPartsSlot().Get();
  // A rope may have been made without a physics joint, hence the null check here and before the
  // type is read below.
  if (entry.parts.joint != nullptr) parts.SetMotorEnabled(entry.parts.joint, kAllMotorAxes, false);
  parts.ReleaseRope(entry.parts);
  if ((entry.flags & UberJointEntry::kUnsaved) != 0 ||
      (entry.parts.joint != nullptr && parts.JointType(entry.parts.joint) == kCouplingType))
    return;
  int32_t a = 0;
  int32_t b = 0;
  TiedSections(*entry.definition, a, b);
  for (const int32_t index : {a, b}) {
    if (Instance* section = composite.GetSectionInstance(index)) parts.WakeBody(*section);
  }
}

}  // namespace

// Frees the parts without Retire: no composite is at hand here, so no body is woken and no
// transition is sent.
UberJointList::~UberJointList() {
  UberJointParts& parts = UberJointPartsSlot().Get();
  for (const auto& entry : entries_) {
    parts.ReleaseRope(entry->parts);
    if (entry->parts.joint != nullptr) parts.FreeJoint(entry->parts.joint);
  }
}

// Entries are held by pointer, so the one returned stays put when the list grows; it is gone once
// the entry is removed.
UberJointEntry* UberJointList::Find(uint32_t definitionIndex) {
  const int32_t index = IndexOf(definitionIndex);
  return index >= 0 ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

// A linear search; the first match is enough because Add never lists a definition twice. The index
// holds only until an earlier entry is erased, which moves the later ones down by one.
int32_t UberJointList::IndexOf(uint32_t definitionIndex) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->definitionIndex == definitionIndex) return static_cast<int32_t>(i);
  }
  return -1;
}

bool UberJointList::Add(UberObjectComposite& composite, uint32_t definitionIndex, Instance* other, uint8_t markerA,
                        uint8_t markerB) {
  // A joint already listed counts as success and stays as it is: a different other instance or
  // other markers passed now have no effect.
  if (Find(definitionIndex) != nullptr) return true;
  const UberJointDefinition* definition = DefinitionAt(composite, definitionIndex);
  if (definition == nullptr) return false;
  int32_t indexA = 0;
  int32_t indexB = 0;
  TiedSections(*definition, indexA, indexB);
  Instance* a = other != nullptr ? other : composite.GetSectionInstance(indexA);
  Instance* b = composite.GetSectionInstance(indexB);
  UberJointParts& parts = UberJointPartsSlot().Get();
  // With an other instance in place of section A, neither it nor the section it replaces is told.
  // The entry is not listed yet at this point, so a receiver that looks it up gets null.
  for (Instance* told : {composite.owner, other != nullptr ? nullptr : a, b}) {
    if (told == nullptr) continue;
    Tell(told, kJointMadeTransition, definitionIndex);
    parts.OnJointCreated(*told, definitionIndex);
  }
  auto entry = std::make_unique<UberJointEntry>();
  entry->definitionIndex = definitionIndex;
  entry->definition = definition;
  const uint8_t markers[2] = {markerA, markerB};
  // On failure the entry is simply dropped. Its destructor frees no physics parts, so MakeParts
  // may return false only when it has made neither a joint nor a rope.
  if (!MakeParts(composite, *entry, a, b, other, markers)) return false;
  entries_.push_back(std::move(entry));
  return true;
}

bool UberJointList::MakeParts(UberObjectComposite& composite, UberJointEntry& entry, Instance* a, Instance* b,
                              Instance* other, const uint8_t markers[2]) {
  UberJointParts& parts = UberJointPartsSlot().Get();
  const UberJointDefinition& definition = *entry.definition;
  switch (definition.kind) {
    case UberJointDefinition::kMotorised: {
      UberObjectSection* section = GetUberObjectSection(b);
      // A motorised joint ties section B to the world, so a definition that also names a section A
      // is refused.
      if (definition.sectionA != UberJointDefinition::kNoSection || section == nullptr) return false;
      SetUpMotorisedSection(composite, definition, *section);
      entry.parts.joint = parts.CreateMotorisedJoint(*composite.owner, definition, *b);
      if (entry.parts.joint == nullptr) return false;
      // Counted only after the joint exists, so a refused joint leaves the section's count
      // unchanged.
      ++section->jointCount;
      return true;
    }
    case UberJointDefinition::kCoupling: {
      // A coupling refers to two other definitions, whose joints must already be listed and have a
      // physics joint. They therefore have to be added before the coupling.
      const UberJointEntry* first = Find(DefinitionWord<uint32_t>(definition, UberCouplingLayout::kFirst));
      const UberJointEntry* second = Find(DefinitionWord<uint32_t>(definition, UberCouplingLayout::kSecond));
      if (first == nullptr || second == nullptr || first->parts.joint == nullptr || second->parts.joint == nullptr)
        return false;
      constexpr uint8_t kSliderType = 3;
      constexpr uint8_t kHingeType = 1;
      float ratio = DefinitionWord<float>(definition, UberCouplingLayout::kRatio);
      // For a slider driving a hinge the definition's ratio is in degrees and is turned into
      // radians: 90 becomes about 1.571. Other pairings, a hinge first and a slider second
      // included, pass the ratio unchanged.
      if (parts.JointType(first->parts.joint) == kSliderType && parts.JointType(second->parts.joint) == kHingeType)
        ratio *= kRadiansPerDegree;
      entry.parts.joint = parts.CreateCoupling(first->parts.joint, second->parts.joint, ratio);
      return entry.parts.joint != nullptr;
    }
    case UberJointDefinition::kRopeBetweenSections:
    case UberJointDefinition::kRopeToInstance: {
      UberRopeEnds ends;
      // Only the kind that ropes to an instance uses the other instance and its markers; for a
      // rope between sections they are dropped even when given.
      const bool withOther = definition.kind == UberJointDefinition::kRopeToInstance;
      const uint8_t none[2] = {kNoMarker, kNoMarker};
      if (!RopeEndFrames(composite, definition, withOther ? other : nullptr, withOther ? markers : none, ends))
        return false;
      entry.parts = parts.CreateRope(*composite.owner, definition, ends);
      // Either part alone makes the rope valid. An entry with a rope but a null joint is the case
      // ReleaseSection treats separately.
      return entry.parts.joint != nullptr || entry.parts.rope != nullptr;
    }
    default: {
      if (b == nullptr) return false;
      // The given markers replace the definition's only as a pair: markerA 4 with markerB 255
      // falls back to the definition's group and index.
      const bool override = other != nullptr && markers[0] != kNoMarker && markers[1] != kNoMarker;
      entry.parts.joint = parts.CreateJoint(*composite.owner, definition, a, *b,
                                            override ? markers[0] : definition.markerGroup,
                                            override ? markers[1] : definition.markerIndex);
      if (entry.parts.joint == nullptr) return false;
      // The made event runs at the joint's side A anchor, so it has to follow the null check on
      // the joint. Its receiver is section 0, whichever sections the joint ties; without a section
      // 0 the event is left out and the joint still counts as made.
      if (definition.usesThresholds != 0) {
        if (Instance* first = composite.GetSectionInstance(0))
          parts.RunJointEvent(*first, definition, kJointMadeEvent, parts.WorldAnchor(entry.parts.joint, false));
      }
      return true;
    }
  }
}

// Hands ownership to the caller, matching by joint pointer. Erasing invalidates the iterator, so
// the loop must return right after it.
std::unique_ptr<UberJointEntry> UberJointList::Take(void* joint) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->parts.joint != joint) continue;
    std::unique_ptr<UberJointEntry> taken = std::move(*it);
    entries_.erase(it);
    return taken;
  }
  return nullptr;
}

void UberJointList::Destroy(UberObjectComposite& composite, uint32_t definitionIndex) {
  const int32_t index = IndexOf(definitionIndex);
  if (index < 0) return;
  // The entry is moved out before the erase, which keeps it alive for the steps below while Find
  // no longer returns it.
  std::unique_ptr<UberJointEntry> entry = std::move(entries_[static_cast<size_t>(index)]);
  entries_.erase(entries_.begin() + index);
  // Retire switches the motors off and reads the joint's type, so it must run before FreeJoint.
  Retire(composite, *entry);
  if (entry->parts.joint != nullptr) UberJointPartsSlot().Get().FreeJoint(entry->parts.joint);
  int32_t a = 0;
  int32_t b = 0;
  TiedSections(*entry->definition, a, b);
  // Told last, when the joint is freed and unlisted. The receivers come from the definition's
  // section indexes, so an other instance that stood in for section A is not among them.
  for (Instance* told : {composite.owner, composite.GetSectionInstance(a), composite.GetSectionInstance(b)})
    Tell(told, kJointDestroyedTransition, definitionIndex);
}

void UberJointList::ReleaseSection(UberObjectComposite& composite, int32_t sectionIndex) {
  UberJointParts& parts = UberJointPartsSlot().Get();
  std::vector<std::unique_ptr<UberJointEntry>> gone;
  for (auto& entry : entries_) {
    int32_t a = 0;
    int32_t b = 0;
    TiedSections(*entry->definition, a, b);
    // Ropes without a physics joint lose their parts whichever section leaves. The entry stays
    // listed, so Add still reports its definition as present; clearing the parts keeps the
    // destructor from releasing the same pointers again.
    if (entry->parts.joint == nullptr) {
      parts.ReleaseRope(entry->parts);
      entry->parts = {};
    } else if (a == sectionIndex || b == sectionIndex) {
      // Moving an entry out leaves a null in the list. The nulls are erased after the loop, and
      // the joints are retired and freed only once the list is whole again.
      gone.push_back(std::move(entry));
    }
  }
  std::erase(entries_, nullptr);
  for (const auto& entry : gone) {
    Retire(composite, *entry);
    parts.FreeJoint(entry->parts.joint);
  }
}

void UberJointList::OnJointBroken(UberObjectComposite& composite, void* joint) {
  // Entries of ropes without a joint hold a null pointer too, so a null passed to Take would
  // remove the first of them.
  if (joint == nullptr) return;
  // FreeJoint is not called here, because the physics world has already disposed of the joint
  // itself.
  if (std::unique_ptr<UberJointEntry> entry = Take(joint)) Retire(composite, *entry);
}

bool UberJointList::SetRecord(UberObjectComposite& composite, uint32_t definitionIndex, UberJointRecordKind kind,
                              uint16_t recordIndex) {
  UberJointEntry* entry = Find(definitionIndex);
  const void* record = RecordAt(composite, kind, recordIndex);
  if (entry == nullptr || record == nullptr) return false;
  // The index is stored even when the entry has no physics joint; in that case nothing is applied
  // and the call still succeeds.
  RecordIndexOf(*entry, kind) = recordIndex;
  if (entry->parts.joint != nullptr) UberJointPartsSlot().Get().ApplyRecord(entry->parts.joint, kind, record);
  return true;
}

void UberJointList::SetMotorEnabled(uint32_t listIndex, int32_t axis, bool enabled) {
  const UberJointEntry* entry = At(listIndex);
  if (entry == nullptr || entry->parts.joint == nullptr) return;
  // Compared as signed so that -1, all axes, passes. As unsigned it would be 4294967295 and be
  // turned away.
  if (axis >= static_cast<int32_t>(kMotorAxes)) return;
  UberJointPartsSlot().Get().SetMotorEnabled(entry->parts.joint, axis, enabled);
}

bool UberJointList::SetRange(UberObjectComposite& composite, uint32_t definitionIndex, uint8_t key,
                             uint16_t sectionIndex, uint16_t rangeIndex, bool enabled) {
  const int32_t listIndex = IndexOf(definitionIndex);
  const UberFamilyRecord* record = UberRecordOf(composite.owner->objectRecord);
  if (listIndex < 0 || record == nullptr || rangeIndex >= record->rangeCount) return false;
  UberJointEntry& entry = *entries_[static_cast<size_t>(listIndex)];
  const UberJointRange& range = record->ranges.Get()[rangeIndex];
  // A range record fits one kind of joint; on a mismatch neither the physics nor the keys are
  // touched.
  if (range.type != entry.definition->kind) return false;
  UberJointParts& parts = UberJointPartsSlot().Get();
  const UberJointRangeKey rangeKey = {key, sectionIndex, rangeIndex};
  const auto held = std::find(entry.rangeKeys.begin(), entry.rangeKeys.end(), rangeKey);
  if (enabled) {
    // The key is recorded only after physics accepts the range, and only once, so enabling a range
    // twice leaves one key.
    if (!parts.EnableJointRange(*composite.owner, static_cast<uint32_t>(listIndex), &range, rangeKey)) return false;
    if (held == entry.rangeKeys.end()) entry.rangeKeys.push_back(rangeKey);
  } else {
    parts.DisableJointRange(*composite.owner, static_cast<uint32_t>(listIndex), &range, rangeKey);
    if (held != entry.rangeKeys.end()) entry.rangeKeys.erase(held);
  }
  return true;
}

void UberJointList::OnRangeReport(UberObjectComposite& composite, uint32_t listIndex, const UberJointRangeKey& key,
                                  bool reached, uint32_t value) {
  const UberJointEntry* entry = At(listIndex);
  if (entry == nullptr) return;
  const UberFamilyRecord* record = UberRecordOf(composite.owner->objectRecord);
  // A range index past the table is reported as 0: key.range 5 with a rangeCount of 4 gives 0.
  const uint32_t rangeIndex = record != nullptr && key.range < record->rangeCount ? key.range : 0;
  // The payload's second to fourth words: the value, the definition and the range record.
  const uint32_t payload[4] = {0, value, entry->definitionIndex, rangeIndex};
  const int transition = reached ? kRangeReachedTransition : kRangeLeftTransition;
  Instance* section = composite.GetSectionInstance(key.section);
  UberJointParts& parts = UberJointPartsSlot().Get();
  // Both receivers get the transition before either one's script is told, the section ahead of the
  // composite each time.
  for (Instance* told : {section, composite.owner}) {
    if (told != nullptr) SendObjectTransition(*told, transition, payload, sizeof(payload));
  }
  for (Instance* told : {section, composite.owner}) {
    if (told != nullptr) parts.OnJointRange(*told, reached, value, entry->definitionIndex, rangeIndex);
  }
}

}  // namespace zyn
