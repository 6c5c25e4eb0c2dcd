#pragma once
// Loading units into the stream-unit slots (engine/instance StreamUnit.h): a unit is
// streamed in its own place or as an overlay that takes the origin of an already loaded
// slot. The files behind the units come from the game through a registered loader, so
// this layer never reaches up to the shell's paths. Level units load through LevelUnitLoad.h.
//
//   zyn::StreamUnitFilesSlot().Install(files);         // the game's section paths
//   int slot = zyn::RequestOverlayUnitLoad("camp_b", 3, owner);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"

namespace zyn {

/// Where the units' section files come from (installed by the game). Until then no unit
/// file exists.
class StreamUnitFiles {
 public:
  virtual ~StreamUnitFiles() = default;
  /// True when the unit's section file exists.
  virtual bool UnitFileExists(const char* unitName) = 0;
  /// Requests the unit's section file for `slot` (priority 3, the unit's completion).
  virtual void RequestUnitFile(const char* unitName, int slot) = 0;
};

/// The loader of the units' files in force.
ServiceSlot<StreamUnitFiles>& StreamUnitFilesSlot();
/// The slot holding or now loading the unit named `unitName`, or -1 when its file is
/// missing, the name does not fit a slot or no slot is free.
int RequestOverlayUnitLoad(const char* unitName, int originSlot, uint32_t ownerWord);

}  // namespace zyn
