#pragma once
// World units: the world's table of 16 streamed level-unit slots, each with its id, its
// data (with the terrain heightfield when it has one, and its placement) and the terrain
// renderer the game keeps in it. A unit is streamed in its own place or as an overlay
// that takes the origin of an already loaded slot. The files behind the units come from
// the game through a registered loader, so this layer never reaches up to the shell's
// paths. The unit streaming itself is not built yet.
//
//   zyn::StreamUnitFilesSlot().Install(files);         // the game's section paths
//   int slot = zyn::RequestOverlayUnitLoad("camp_b", 3, owner);
//   zyn::StreamUnit* loaded = zyn::FindStreamUnit(unitId);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// A unit's terrain heightfield.
struct Heightfield {
  const void* material = nullptr;
  float horizontalScale = 1.0f;
  float verticalScale = 1.0f;
};

/// The game's renderer of a unit's terrain; deleted through this base.
class TerrainRenderer {
 public:
  virtual ~TerrainRenderer() = default;
  /// Places the terrain with the unit's placement.
  virtual void Place(const Matrix& placement) = 0;
};

struct UnitData {
  const Heightfield* heightfield = nullptr;  ///< null: the unit has no terrain
  Matrix placement = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

struct StreamUnit {
  static constexpr uint8_t kStateMask = 0x7F;  // the low bits of `state`
  static constexpr uint8_t kFree = 0;
  static constexpr uint8_t kLoading = 1;
  static constexpr uint8_t kLoaded = 2;
  static constexpr int kNoOrigin = -1;
  static constexpr int kNameCapacity = 132;  // 131 characters and the terminator
  static constexpr uint32_t kFlagLevelUnit = 0x80;  // marked by the level load that loaded it

  /// The state without its high bit.
  uint8_t GetState() const { return state & kStateMask; }

  int32_t unitId = -1;     // -1 while a requested unit loads
  UnitData* data = nullptr;
  TerrainRenderer* terrainRenderer = nullptr;
  uint32_t ownerWord = 0;  // the requester's word, used to find its slots again
  uint8_t state = kFree;   // low 7 bits: kFree, kLoading, kLoaded
  uint8_t requested = 0;   // 1 while the slot's load is requested
  uint32_t flags = 0;
  char name[kNameCapacity] = {};
  int32_t originSlot = kNoOrigin;  // the loaded slot whose origin the unit takes
};

/// Where the units' section files come from (installed by the game). Until then no unit
/// file exists.
class StreamUnitFiles {
 public:
  virtual ~StreamUnitFiles() = default;
  /// True when the unit's section file exists.
  virtual bool UnitFileExists(const char* unitName) = 0;
  /// Requests the unit's section file for `slot` (priority 3, the unit's completion).
  virtual void RequestUnitFile(const char* unitName, int slot) = 0;
  /// Loads the unit's section file for a level load, waiting for it; the unit's id, or -1
  /// when the unit cannot be loaded.
  virtual int32_t LoadLevelUnitFile(const char* unitName) = 0;
};

inline constexpr int kStreamUnitSlots = 16;

/// The 16 slots.
StreamUnit* GetStreamUnits();
/// Frees every slot.
void ResetStreamUnits();
/// The loader of the units' files in force.
ServiceSlot<StreamUnitFiles>& StreamUnitFilesSlot();
/// The loaded slot of `unitId`, or null when the unit is not loaded.
StreamUnit* FindStreamUnit(int32_t unitId);
/// The slot holding or now loading the unit named `unitName`, or -1 when its file is
/// missing, the name does not fit a slot or no slot is free.
int RequestOverlayUnitLoad(const char* unitName, int originSlot, uint32_t ownerWord);
/// The slot in use (loading or loaded) whose name is `unitName` (any case), or null.
StreamUnit* FindStreamUnitByName(const char* unitName);
/// Loads `unitName` as the level unit: the slot already holding it, else a free slot that
/// holds it loaded once its file has been read (this least world loads a unit at once).
/// Null when the file cannot be loaded, the name does not fit or no slot is free. The
/// unit becomes the current unit.
StreamUnit* LoadLevelUnit(const char* unitName);
/// The current unit's id, -1 before a level unit loaded.
int32_t GetCurrentStreamUnitId();

}  // namespace zyn
