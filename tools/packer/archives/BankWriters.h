#pragma once
// Writers of the data records the game keeps resident: the general bank (attach offsets,
// action maps, response curves), the game-flow data (game modes with their maps and rules)
// and the progression data's 12-byte records. Each fills an object's record and its pointer
// words (packer::ObjectContents), in the layouts of game/shell/data.
//
//   packer::GameFlowSource flow;
//   flow.modes.push_back({.mode = 1, .displayNameId = 410});
//   flow.modes.back().maps.push_back({.unitId = 7, .type = zyn::kMapListedAlways});
//   packer::ObjectContents object = ...;  packer::WriteGameFlowRecord(flow, &object);

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

struct AttachOffset {
  uint32_t offset;  // byte offset in the bank's record (36 to 180)
  float value[3];
};

struct GeneralBankSource {
  std::vector<AttachOffset> attachOffsets;
  std::vector<std::vector<uint8_t>> actionMaps;  // stored action maps (InputActionMapWriter)
  std::vector<std::vector<uint8_t>> curves;      // 64 samples each
  uint32_t materialIds[2] = {0, 0};              // material resource ids; 0: none
  uint32_t globalsSection = 0;                   // script section of the game-globals class
  uint32_t scriptSymbols[3] = {0, 0, 0};         // package, instance class, game-base class
  uint32_t defaultScriptSection = 0;             // script section of instances that name none
  uint32_t defaultInstanceClass = 0;             // symbol of the default instance class
};

struct MapSource {
  uint16_t unitId = 0;
  uint16_t resourceId = 0;
  uint32_t type = 1;
  int16_t displayNameId = 0;
  int16_t secondNameId = 0;
  std::string contentName;  // empty: the game's own
  uint32_t contentFlag = 0;
};

struct GameModeSource {
  uint32_t mode = 0;
  int16_t displayNameId = 0;
  uint32_t roundTimeLimit = 0;
  uint16_t endScreenA = 0xFFFF;
  uint16_t endScreenB = 0xFFFF;
  std::vector<MapSource> maps;
  bool hasRules = false;
  uint16_t mainResourceId = 0;
  std::vector<uint16_t> resourceIds;
};

struct GameFlowSource {
  std::vector<GameModeSource> modes;
  uint32_t campCount = 0;  // zeroed camp records
};

struct ProgressionEntry {
  uint32_t id;
  uint32_t words[2];
};

/// The general bank's record into the object (record, pointers, material words).
void WriteGeneralBankRecord(const GeneralBankSource& bank, ObjectContents* object);
/// The game-flow data's record into the object.
void WriteGameFlowRecord(const GameFlowSource& flow, ObjectContents* object);
/// A progression record holding the 12-byte records into the object.
void WriteProgressionRecord(const std::vector<ProgressionEntry>& entries, ObjectContents* object);

}  // namespace packer
