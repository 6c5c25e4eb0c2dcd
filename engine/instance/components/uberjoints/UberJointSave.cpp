// The joint part of a composite's saved state: the joint records (definition, record
// indexes, range keys), then the coupling states, whose accumulated values are kept relative
// to the current displacement of each side so they follow the bodies to where they load.

#include <vector>

#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberJointList.h"

namespace zyn {

namespace {

bool IsSaved(const UberJointEntry& entry) { return (entry.flags & UberJointEntry::kUnsaved) == 0; }

bool IsCoupling(const UberJointEntry& entry) { return entry.definition->kind == UberJointDefinition::kCoupling; }

// A coupling whose joint was not made again still has its state read past.
bool LoadCoupling(StateReader& reader, void* joint) {
  UberCouplingState state;
  float relative[2] = {};
  if (!(reader.ReadU32(state.engagedWord) && reader.ReadU32(state.ratioWord) && reader.ReadF32(relative[0]) &&
        reader.ReadF32(relative[1])))
    return false;
  if (joint == nullptr) return true;
  UberJointParts& parts = UberJointPartsSlot().Get();
  for (int side = 0; side < 2; ++side) state.accumulated[side] = relative[side] + parts.SideDisplacement(joint, side == 1);
  parts.WriteCoupling(joint, state);
  return true;
}

}  // namespace

bool UberJointList::Save(StateWriter& writer) const {
  uint16_t saved = 0;
  for (const auto& entry : entries_) saved += IsSaved(*entry) ? 1 : 0;
  if (!writer.WriteU16(saved)) return false;
  for (const auto& entry : entries_) {
    if (!IsSaved(*entry)) continue;
    if (!(writer.WriteU16(static_cast<uint16_t>(entry->definitionIndex)) && writer.WriteU16(entry->motorRecord) &&
          writer.WriteU16(entry->limitRecord) && writer.WriteU16(entry->profileRecord) &&
          writer.WriteU16(static_cast<uint16_t>(entry->rangeKeys.size()))))
      return false;
    for (const UberJointRangeKey& key : entry->rangeKeys) {
      if (!(writer.WriteU8(key.key) && writer.WriteU16(key.section) && writer.WriteU16(key.range))) return false;
    }
  }
  return SaveCouplings(writer);
}

bool UberJointList::SaveCouplings(StateWriter& writer) const {
  UberJointParts& parts = UberJointPartsSlot().Get();
  for (const auto& entry : entries_) {
    if (!IsSaved(*entry) || !IsCoupling(*entry)) continue;
    void* joint = entry->parts.joint;
    const UberCouplingState state = parts.ReadCoupling(joint);
    if (!(writer.WriteU32(state.engagedWord) && writer.WriteU32(state.ratioWord) &&
          writer.WriteF32(state.accumulated[0] - parts.SideDisplacement(joint, false)) &&
          writer.WriteF32(state.accumulated[1] - parts.SideDisplacement(joint, true))))
      return false;
  }
  return true;
}

bool UberJointList::Load(StateReader& reader, UberObjectComposite& composite) {
  const UberFamilyRecord* record = UberRecordOf(composite.owner->objectRecord);
  uint16_t count = 0;
  if (record == nullptr || !reader.ReadU16(count)) return false;
  const auto* definitions = static_cast<const UberJointDefinition*>(record->joints.Get());
  // The couplings' states follow the records in the order their records were saved.
  std::vector<uint32_t> couplings;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t index = 0;
    uint16_t recordIndex[3] = {};
    uint16_t keys = 0;
    if (!(reader.ReadU16(index) && reader.ReadU16(recordIndex[0]) && reader.ReadU16(recordIndex[1]) &&
          reader.ReadU16(recordIndex[2]) && reader.ReadU16(keys)))
      return false;
    if (index >= record->jointCount) return false;
    std::vector<UberJointRangeKey> loadedKeys;
    for (uint16_t k = 0; k < keys; ++k) {
      UberJointRangeKey key = {};
      if (!(reader.ReadU8(key.key) && reader.ReadU16(key.section) && reader.ReadU16(key.range))) return false;
      loadedKeys.push_back(key);
    }
    if (definitions[index].kind == UberJointDefinition::kCoupling) couplings.push_back(index);
    // A joint whose sections are gone is not made again; its record is still read past.
    if (!Add(composite, index)) continue;
    const UberJointRecordKind kinds[3] = {UberJointRecordKind::kMotor, UberJointRecordKind::kLimit,
                                          UberJointRecordKind::kRangeProfile};
    for (int r = 0; r < 3; ++r) {
      if (recordIndex[r] != UberJointEntry::kNoRecord) SetRecord(composite, index, kinds[r], recordIndex[r]);
    }
    for (const UberJointRangeKey& key : loadedKeys) SetRange(composite, index, key.key, key.section, key.range, true);
  }
  for (const uint32_t index : couplings) {
    const UberJointEntry* entry = Find(index);
    if (!LoadCoupling(reader, entry != nullptr ? entry->parts.joint : nullptr)) return false;
  }
  return true;
}

}  // namespace zyn
