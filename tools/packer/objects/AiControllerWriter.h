#pragma once
// Lays out an AI controller's definition (game/npc/controller/AiControllerData.h) from readable
// lines, with its planner settings and domain from the "goap-..." lines (GoapDataWriter.h):
//
//   ai-controller script SECTION               # the "goapaibase" class's script section
//   ai-controller graph RESOURCE-ID            # the action graph that plans instead of the agent
//   ai-controller abort-on-deactivate 0|1
//   ai-controller script-value SYMBOL-ID WORD  # an initial value of the script object's member
//
//   packer::AiControllerSource controller;
//   packer::ReadAiControllerLine(keyword, in, &controller, &problem);
//   const uint32_t at = packer::AppendAiControllerData(layout, controller);

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/script/values/ScriptInitialValue.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/GoapDataWriter.h"

namespace packer {

struct AiControllerSource {
  uint32_t scriptSection = 0;
  bool graphDrives = false;
  uint32_t actionGraph = 0;
  bool abortPlanOnDeactivate = false;
  std::vector<zyn::InitialValueEntry> scriptValues;
  GoapSettingsSource settings;
};

/// Appends the controller's planner settings (with their domain), its definition pointing at
/// them and its script values; the definition's offset.
uint32_t AppendAiControllerData(ByteLayout& out, const AiControllerSource& source);

/// Reads one "ai-controller" or "goap-..." line's words after its keyword `key`; false with
/// `problem` for a bad line.
bool ReadAiControllerLine(const std::string& key, std::istringstream& words, AiControllerSource* source,
                          std::string* problem);

}  // namespace packer
