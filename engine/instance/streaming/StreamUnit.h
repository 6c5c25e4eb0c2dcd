#pragma once
// World units as the instances see them: the table of 16 stream-unit slots, each with its
// id, its section data, its terrain (heightfield and placement, when it has one) and the
// terrain renderer the game keeps in it. The world layer (engine/world UnitStreaming.h)
// fills the slots as it loads and streams units; instances and the game read them here.
//
//   zyn::StreamUnit* loaded = zyn::FindStreamUnit(unitId);
//   zyn::StreamUnit* named = zyn::FindStreamUnitByName("camp_b");

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/PartMask.h"

namespace zyn {

struct UnitData;
struct IntroRecord;
class Material;
class RenderTexture;
struct StoredVector;
class UnitRuntime;

/// A unit's terrain heightfield: its material, the texture of its heights (a texel a cell) and
/// the heights' vertical extent and the offset of their middle from the terrain's position.
struct Heightfield {
  Material* material = nullptr;
  RenderTexture* texture = nullptr;
  float heightRange = 0.0f;
  float heightOffset = 0.0f;
};

/// The game's renderer of a unit's terrain; deleted through this base.
class TerrainRenderer {
 public:
  virtual ~TerrainRenderer() = default;
  /// Places the terrain with the unit's placement.
  virtual void Place(const Matrix& placement) = 0;
};

/// The terrain of a unit: its heightfield and where it is placed.
struct UnitTerrain {
  const Heightfield* heightfield = nullptr;  ///< null: the unit has no terrain
  Matrix placement = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

class CellGroupUserData;
class ActionGraphInstance;

struct StreamUnit {
  static constexpr uint8_t kStateMask = 0x7F;  // the low bits of `state`
  static constexpr uint8_t kFree = 0;
  static constexpr uint8_t kLoading = 1;
  static constexpr uint8_t kLoaded = 2;
  static constexpr uint8_t kUnloading = 4;
  static constexpr uint8_t kAwaitingBirthPass = 0x80;  // the high bit: the birth pass runs again
  static constexpr int kNoOrigin = -1;
  static constexpr int kNameCapacity = 132;  // 131 characters and the terminator
  static constexpr uint32_t kFlagLevelUnit = 0x80;  // marked by the level load that loaded it
  static constexpr uint32_t kFlagRegistered = 0x8;  // set at the end of relocation
  static constexpr uint32_t kFlagSettingsApplied = 0x40;  // the fog settings were copied
  static constexpr uint32_t kFlagCurrentAtLoad = 0x800;   // the current unit when relocated

  /// The state without its high bit.
  uint8_t GetState() const { return state & kStateMask; }

  int32_t unitId = -1;     // -1 while a requested unit loads
  UnitTerrain* terrain = nullptr;
  TerrainRenderer* terrainRenderer = nullptr;
  uint32_t ownerWord = 0;  // the requester's word, used to find its slots again
  uint8_t state = kFree;   // low 7 bits: kFree, kLoading, kLoaded
  uint8_t requested = 0;   // 1 while the slot's load is requested
  uint32_t flags = 0;
  char name[kNameCapacity] = {};
  int32_t originSlot = kNoOrigin;  // the loaded slot whose origin the unit takes
  // The unit's part masks: they live in the unit's activation record, which outlives the
  // slot; null until the unit is registered with part activation.
  PartMask* activeParts = nullptr;
  PartMask* loadedParts = nullptr;
  PartMask* requestedParts = nullptr;
  UnitData* unitData = nullptr;  // the unit's section data once it has arrived
  // A new number each time data is given to a slot (SetStreamUnitData) or the table is reset:
  // what a layer learnt of the slot's data holds only while the number stays, even when the
  // next unit's data lands at the same address.
  uint32_t dataSerial = 0;
  uint32_t unitDataSize = 0;     // the bytes of that section, which its records must fit
  UnitRuntime* runtime = nullptr;  // made at relocation, released at unload
  StreamUnit* parent = nullptr;    // the unit in whose frame this one is placed
  StreamUnit* requester = nullptr; // the unit whose link asked for this one
  uint32_t neededPass = 0;         // the streaming pass that last needed the unit
  uint8_t isSubUnit = 0;           // loaded into a parent's frame
  float fogNear = 0.0f, fogFar = 0.0f, fogFarAlt = 0.0f;
  uint8_t fogColour[3] = {};
  uint8_t fogOverride = 0;  // non-zero: the fields above win over the settings
  void* scriptObject = nullptr;  // the unit's script object (the script layer's), null when none
  uint8_t* partSettings = nullptr;  // a neighbour's part settings block (in its settings)
  void* cellGroup = nullptr;        // the unit's scene cell group, null while it has none
  CellGroupUserData* cellGroupData = nullptr;  // the world's record attached to that cell group
  float blendWeight = 0.0f;         // the unit's share of the current view's environment
  ActionGraphInstance* actionGraph = nullptr;  // the unit's action graph, null while it has none
};

inline constexpr int kStreamUnitSlots = 16;

/// The 16 slots.
StreamUnit* GetStreamUnits();
/// Frees every slot (and the runtime indexes of the units in them).
void ResetStreamUnits();
/// Gives the slot its unit's section data, with a new `dataSerial`.
void SetStreamUnitData(StreamUnit& unit, UnitData* data);
/// The loaded slot of `unitId`, or null when the unit is not loaded.
StreamUnit* FindStreamUnit(int32_t unitId);
/// The slot in use (loading or loaded) of `unitId`, or null.
StreamUnit* FindStreamUnitInUse(int32_t unitId);
/// True when a slot is loading or has loaded `unitId`.
bool IsStreamUnitInUse(int32_t unitId);
/// The section data of the loaded unit `unitId`, or null.
UnitData* GetStreamUnitData(int32_t unitId);
/// The region key the loaded unit `unitId` carries; 0 when it carries none or is not loaded.
uint32_t GetStreamUnitRegionKey(int32_t unitId);
/// The kill height the loaded unit `unitId` carries; false (height untouched) when it carries
/// none or is not loaded.
bool GetStreamUnitKillHeight(int32_t unitId, float* height);
/// The intro of the unit's intro list with the unique id, or null (no data, no such intro).
IntroRecord* FindUnitIntro(const StreamUnit& unit, uint32_t uniqueId);
/// The unit's origin, or null when it has none.
const StoredVector* GetUnitOrigin(const StreamUnit& unit);
/// The first slot neither free nor unloading whose name is `unitName` (any case), or null.
StreamUnit* FindStreamUnitByName(const char* unitName);

/// A unit's fog: from the slot when its override is set, else from its settings (zeros
/// without settings). Near never reaches far: it becomes far - 1 when it would.
struct UnitFogSettings {
  float red = 0, green = 0, blue = 0, nearDistance = 0, farDistance = 0, farBase = 0;
};
UnitFogSettings GetUnitFogSettings(const StreamUnit& unit);

/// Save records of the units in use: a 16-byte head (tag at +8, entry count at +12), then
/// one 136-byte entry per loading or loaded slot in table order (unit id, 1 when loading,
/// the name from byte 5).
inline constexpr uint32_t kStreamUnitListHeadSize = 16;
inline constexpr uint32_t kStreamUnitListEntrySize = 136;
uint32_t GetStreamUnitListSize();
/// Writes the list into `record` of `size` bytes; false when it does not fit.
bool WriteStreamUnitList(uint8_t* record, uint32_t size, uint32_t tag);
/// The current unit's id, -1 before a level unit loaded.
int32_t GetCurrentStreamUnitId();
/// Makes a unit the current unit (the world's level load).
void SetCurrentStreamUnitId(int32_t unitId);

}  // namespace zyn
