#pragma once
// The game's unit files: a unit is the section file named by the unit over the data
// prefix ("pc-w\oceanvista.drm"), found and read through the file system in force. The
// world's stream units reach them through this loader, installed at game start.
//
//   zyn::InstallLevelUnitFiles();
//   zyn::StreamUnit* unit = zyn::LoadLevelUnit("oceanvista");   // null: no such unit

#include <cstdint>

#include "engine/world/UnitStreaming.h"

namespace zyn {

class LevelUnitFiles final : public StreamUnitFiles {
 public:
  /// True when the unit's section file exists.
  bool UnitFileExists(const char* unitName) override;
  /// Streamed overlays are not read yet: the request is logged.
  void RequestUnitFile(const char* unitName, int slot) override;
  /// The unit's id; -1 when its file is missing or its path does not fit.
  int32_t LoadLevelUnitFile(const char* unitName) override;
};

/// Makes the game's unit files the world's.
void InstallLevelUnitFiles();

}  // namespace zyn
