#pragma once
// Lays out an AI controller's definition (game/npc/controller/AiControllerData.h) from readable
// lines, over planner settings written beside it (the settings writer's record):
//
//   ai-controller script SECTION               # the "goapaibase" class's script section
//   ai-controller graph ACTION-GRAPH           # an action graph plans instead of the agent
//   ai-controller abort-on-deactivate 0|1
//   ai-controller script-value SYMBOL-ID WORD  # an initial value of the script object's member
//
//   packer::AiControllerSource controller;
//   packer::ReadAiControllerLine(keyword, in, &controller, &problem);
//   const uint32_t at = packer::AppendAiControllerData(layout, controller, settingsAt);

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/script/values/ScriptInitialValue.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct AiControllerSource {
  uint32_t scriptSection = 0;
  bool graphDrives = false;
  uint32_t actionGraph = 0;
  bool abortPlanOnDeactivate = false;
  std::vector<zyn::InitialValueEntry> scriptValues;
};

/// Appends the controller's definition and its script values, pointing its settings word at
/// the settings record at `settingsAt` (an offset of the layout); the definition's offset.
uint32_t AppendAiControllerData(ByteLayout& out, const AiControllerSource& source, uint32_t settingsAt);

/// Reads one "ai-controller" line's words after its keyword; false with `problem` for a bad
/// line.
bool ReadAiControllerLine(std::istringstream& words, AiControllerSource* source, std::string* problem);

}  // namespace packer
