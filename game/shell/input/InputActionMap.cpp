/*
 * Reads the stored action map and checks it before use. ValidateInputActionMap walks each action
 * and its extra conditions and returns a message for the first fault. The Read functions copy
 * single records out and check nothing themselves, so validation must have passed before an index
 * or offset from the map reaches them.
 */
#include "game/shell/input/InputActionMap.h"

#include <cstring>

namespace zyn {
namespace {

// True when `count` records of `recordSize` bytes from `offset` lie inside the map.
bool Fits(const InputActionMap& map, uint64_t offset, uint64_t count, uint64_t recordSize) {
  // The offset test comes first so that the subtraction cannot wrap. The product is taken in 64
  // bits, so a huge count cannot wrap either. With size 100 and offset 90, one 16-byte record
  // fails because 16 > 10.
  return offset <= map.size && count * recordSize <= map.size - offset;
}

// The header holds no source count, so the table must reach through the used record: source 3
// needs 4 * 16 = 64 bytes from sourcesOffset.
bool SourceFits(const InputActionMap& map, const InputActionMapHeader& header, uint8_t source) {
  return Fits(map, header.sourcesOffset, uint64_t(source) + 1, sizeof(InputSourceRecord));
}

}  // namespace

InputActionMapHeader ReadInputActionMapHeader(const InputActionMap& map) {
  InputActionMapHeader header;
  // Copying works at any byte alignment, which a cast pointer would not.
  std::memcpy(&header, map.bytes, sizeof(header));
  return header;
}

InputActionRecord ReadInputActionRecord(const InputActionMap& map, uint32_t index) {
  const InputActionMapHeader header = ReadInputActionMapHeader(map);
  InputActionRecord record;
  std::memcpy(&record, map.bytes + header.actionsOffset + size_t(index) * sizeof(record), sizeof(record));
  return record;
}

InputConditionRecord ReadInputConditionRecord(const InputActionMap& map,
                                              const InputActionRecord& action, uint32_t index) {
  InputConditionRecord record;
  std::memcpy(&record, map.bytes + action.extraOffset + size_t(index) * sizeof(record), sizeof(record));
  return record;
}

InputSourceRecord ReadInputSourceRecord(const InputActionMap& map, uint32_t index) {
  const InputActionMapHeader header = ReadInputActionMapHeader(map);
  InputSourceRecord record;
  std::memcpy(&record, map.bytes + header.sourcesOffset + size_t(index) * sizeof(record), sizeof(record));
  return record;
}

const char* ValidateInputActionMap(const InputActionMap& map) {
  if (map.bytes == nullptr || map.size < sizeof(InputActionMapHeader)) return "map shorter than its header";
  const InputActionMapHeader header = ReadInputActionMapHeader(map);
  if (header.actionCount > uint32_t(kMaxInputActions)) return "more than 1064 actions";
  if (!Fits(map, header.actionsOffset, header.actionCount, sizeof(InputActionRecord))) {
    return "action records outside the map";
  }
  uint32_t conditions = 0;
  for (uint32_t i = 0; i < header.actionCount; ++i) {
    const InputActionRecord action = ReadInputActionRecord(map, i);
    if (action.slot < 0 || action.slot >= kInputActionSlotCount) return "action slot outside 0..531";
    if (action.type >= kInputActionTypeCount) return "input action type outside 0..20";
    // The second source and extra records of such an action stay unchecked, so they must not be
    // read.
    if (action.firstSource == kNoInputSource) continue;  // no conditions: never evaluated
    if (!SourceFits(map, header, action.firstSource)) return "source index outside the map";
    if (action.secondSource != kNoInputSource && !SourceFits(map, header, action.secondSource)) {
      return "source index outside the map";
    }
    if (!Fits(map, action.extraOffset, action.extraCount, sizeof(InputConditionRecord))) {
      return "condition records outside the map";
    }
    // The 1 is the condition held in the action record itself: actions with 0 and 3 extras count 1
    // + 4 = 5.
    conditions += 1u + action.extraCount;
    if (conditions > uint32_t(kMaxInputConditions)) return "more than 1064 conditions";
    for (uint32_t c = 0; c < action.extraCount; ++c) {
      const InputConditionRecord condition = ReadInputConditionRecord(map, action, c);
      if (!SourceFits(map, header, condition.firstSource)) return "source index outside the map";
      if (condition.secondSource != kNoInputSource && !SourceFits(map, header, condition.secondSource)) {
        return "source index outside the map";
      }
    }
  }
  return nullptr;
}

}  // namespace zyn
