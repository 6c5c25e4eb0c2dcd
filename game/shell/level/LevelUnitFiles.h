#pragma once
// The game's unit files: a unit is the section file named by the unit over the data
// prefix ("pc-w\oceanvista.drm"), found through the file system in force and read through
// the section loader, whose completion hands the unit's root record and its size to the
// world. The world's stream units reach them through these loaders, installed at game start.
//
//   zyn::InstallLevelUnitFiles();
//   zyn::StreamUnit* unit = zyn::LoadLevelUnit("oceanvista");   // null: not loaded

#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitStreaming.h"

namespace zyn {

class LevelUnitFiles final : public StreamUnitFiles {
 public:
  /// True when the unit's section file exists.
  bool UnitFileExists(const char* unitName) override;
  /// Streamed overlays are not read yet: the request is logged.
  void RequestUnitFile(const char* unitName, int slot) override;
};

/// Requests a unit's section through the section loader; its completion is called with the
/// primary section (the unit's root record) once the file and its dependencies are in.
class LevelUnitSections final : public UnitFileRequests {
 public:
  void RequestUnitFile(StreamUnit& slot, StreamUnit* requester, UnitFileCompletion completion) override;
};

/// Drops the use the slot's request took of its unit's section (a read still under way is
/// cancelled): the unit's next request reads the file again and hears its completion.
void ReleaseUnitSection(const StreamUnit& slot);

/// Makes the game's unit files the world's.
void InstallLevelUnitFiles();

}  // namespace zyn
