#pragma once
// Writes an NPC's planner settings with their planning domain in the layout the planner reads
// in place (game/npc/goap/GoapSettings.h, GoapDomainData.h): the settings record first, then
// the domain's header, key types, action rows, goal rows and fact kinds, and the settings'
// entries. Readable lines fill the source:
//   goap-keys BOOLBASE TYPE...                  (truth, int or float, one per key)
//   goap-fact KEY KIND                          (what the NPC tells of a truth key: squad-follow-or-refused,
//                                                squad-follow, flying, cover-check-active, cover-check-armed,
//                                                carries-object or in-cover)
//   goap-action KEY VALUE [pre KEY VALUE]... [kind N] [script ID] [any-value] [expand-one] [penalise]
//   goap-goal KEY VALUE [kind N] [urgent] [script ID]
//   goap-use-goal GOAL PRIORITY [off]
//   goap-use-action ACTION COST [commit SECONDS] [uninterruptible] [off]
// A VALUE with a point is a float, else an integer (truth values 0 and 1).
//
//   packer::GoapSettingsSource source;
//   packer::ReadGoapLine("goap-keys", words, &source, &problem);
//   packer::ByteLayout layout = packer::WriteGoapSettings(source);

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct GoapConditionSource {
  int32_t key = -1;
  uint32_t value = 0;  // the 32-bit cell: a truth byte, an integer or a float's bits
};

struct GoapActionSource {
  GoapConditionSource effect;
  std::vector<GoapConditionSource> preconditions;  // at most four
  int8_t nativeClass = -1;
  uint8_t flags = 0;  // bit 0 any value, bit 1 expand one only, bit 2 always penalise
  uint32_t scriptClass = 0;
};

struct GoapGoalSource {
  GoapConditionSource fact;
  int8_t nativeKind = -1;
  uint8_t urgent = 0;
  uint32_t scriptCondition = 0;
};

struct GoapDomainSource {
  uint8_t boolBase = 0;
  std::vector<int32_t> keyTypes;  // 0 truth, 1 integer, 2 float
  /// By key, a GoapFactKind byte (0xFF none); empty: no fact-kind table. Keys past its end
  /// have none.
  std::vector<uint8_t> factKinds;
  std::vector<GoapActionSource> actions;
  std::vector<GoapGoalSource> goals;
};

struct GoapGoalEntrySource {
  int32_t goal = 0;
  uint8_t flags = 1;  // bit 0 enabled
  int16_t priority = 0;
};

struct GoapActionEntrySource {
  int32_t action = 0;
  uint8_t flags = 1;  // bit 0 enabled, bit 1 uninterruptible
  float baseCost = 1.0f;
  float commitValue = 0.0f;
};

struct GoapSettingsSource {
  GoapDomainSource domain;
  std::vector<GoapGoalEntrySource> goals;
  std::vector<GoapActionEntrySource> actions;
};

/// Every planner line's keyword begins so.
inline constexpr const char* kGoapLinePrefix = "goap-";

/// Appends the settings record with everything it points at; the record's offset.
uint32_t AppendGoapSettings(ByteLayout& out, const GoapSettingsSource& source);

/// The settings record at offset 0 with everything it points at.
ByteLayout WriteGoapSettings(const GoapSettingsSource& source);

/// Reads one "goap-..." line's words into the source; false with `problem` for a bad line.
bool ReadGoapLine(const std::string& key, std::istringstream& words, GoapSettingsSource* source, std::string* problem);

}  // namespace packer
