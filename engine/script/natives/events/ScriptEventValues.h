#pragma once
// How an engine event's payload reaches a script as a port value: the action-graph side
// (subsystem 13) knows which payloads carry an action-graph value and writes it into a
// script port value (the "any" value: kind, three words, counted string, spare). The least
// one knows no such payload, so every event reaches scripts with the bool false.
//
//   uint8_t value[kScriptPortValueBytes];
//   if (!zyn::GetScriptEventValues().FillPortValue(*msg, value)) ...   // bool false

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Msg;

/// Bytes of a script port value.
inline constexpr uint32_t kScriptPortValueBytes = 32;
/// Its kind word for a bool, the value events without an action-graph value carry.
inline constexpr uint32_t kPortValueBool = 2;

class ScriptEventValues {
 public:
  virtual ~ScriptEventValues() = default;
  /// Writes the message's action-graph value into a zeroed port value (holding its own
  /// reference on any string); false when the message carries none.
  virtual bool FillPortValue(const Msg& msg, uint8_t* value) = 0;
  /// Drops what a filled port value holds.
  virtual void ReleasePortValue(uint8_t* value) = 0;
};

ServiceSlot<ScriptEventValues>& ScriptEventValuesSlot();
/// ScriptEventValuesSlot().Get(): never null.
ScriptEventValues& GetScriptEventValues();

}  // namespace zyn
