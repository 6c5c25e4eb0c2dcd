/*
 * Gathers sources, actions and extra conditions in memory, then lays them out as one block of
 * bytes with offsets counted from its start. Actions name sources by the index AddSource returns,
 * and find their conditions by a count and offset that Write fills in. The action and condition
 * lists grow together, so one index serves both.
 */
#include "tools/packer/InputActionMapWriter.h"

#include <cstring>

namespace packer {

uint8_t InputActionMapWriter::AddSource(uint8_t kind, uint16_t index, float minimum, float maximum) {
  zyn::InputSourceRecord record{};
  record.kind = kind;
  record.index = index;
  record.minimum = minimum;
  record.maximum = maximum;
  sources_.push_back(record);
  return uint8_t(sources_.size() - 1);
}

zyn::InputActionRecord& InputActionMapWriter::AddAction(int32_t slot, uint8_t firstSource) {
  zyn::InputActionRecord record{};
  record.slot = slot;
  record.firstSource = firstSource;
  record.secondSource = zyn::kNoInputSource;
  record.curve = -1;
  actions_.push_back(record);
  // An empty list keeps conditions_ in step with actions_, which Write relies on.
  conditions_.emplace_back();
  return actions_.back();
}

void InputActionMapWriter::AddCondition(uint32_t action, const zyn::InputConditionRecord& condition) {
  // at() throws std::out_of_range for an action not yet added.
  conditions_.at(action).push_back(condition);
}

std::vector<uint8_t> InputActionMapWriter::Write() const {
  zyn::InputActionMapHeader header{};
  header.actionCount = uint32_t(actions_.size());
  header.sourcesOffset = sizeof(header);
  header.actionsOffset = header.sourcesOffset + uint32_t(sources_.size() * sizeof(zyn::InputSourceRecord));
  uint32_t conditionOffset = header.actionsOffset + uint32_t(actions_.size() * sizeof(zyn::InputActionRecord));

  // Offsets go into a copy, so Write can be called again after more adds.
  std::vector<zyn::InputActionRecord> actions = actions_;
  for (size_t i = 0; i < actions.size(); ++i) {
    actions[i].extraCount = uint16_t(conditions_[i].size());
    // With 2, 0 and 1 conditions, the offsets are the end of the action table, 0, and that end
    // plus two records.
    actions[i].extraOffset = conditions_[i].empty() ? 0 : conditionOffset;
    conditionOffset += uint32_t(conditions_[i].size() * sizeof(zyn::InputConditionRecord));
  }

  // The running offset now lies past the last condition, so it is the total size.
  std::vector<uint8_t> bytes(conditionOffset);
  uint8_t* out = bytes.data();
  std::memcpy(out, &header, sizeof(header));
  if (!sources_.empty()) std::memcpy(out + header.sourcesOffset, sources_.data(), sources_.size() * sizeof(sources_[0]));
  if (!actions.empty()) std::memcpy(out + header.actionsOffset, actions.data(), actions.size() * sizeof(actions[0]));
  for (size_t i = 0; i < actions.size(); ++i) {
    if (conditions_[i].empty()) continue;
    std::memcpy(out + actions[i].extraOffset, conditions_[i].data(),
                conditions_[i].size() * sizeof(zyn::InputConditionRecord));
  }
  return bytes;
}

void SetParameter(uint8_t field[4], float value) { std::memcpy(field, &value, sizeof(value)); }

void SetAngleParameters(uint8_t field[4], int16_t first, int16_t second) {
  std::memcpy(field, &first, sizeof(first));
  std::memcpy(field + 2, &second, sizeof(second));
}

}  // namespace packer
