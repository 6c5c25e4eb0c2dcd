#pragma once
// The world units' side of the saved-state record: the placed-model positions of each loaded
// unit that keeps them (type 2, keyed by unit id), each loaded unit's light state (type 19,
// keyed by unit id), the list of loaded and loading units a checkpoint keeps (type 16), and
// the stores through which the world reads them back: the unit scene finds a unit's light
// state when it registers, the level load finds the unit list saved for its level unit, and
// a restore of the checkpoint unloads the units its list does not hold.
//
//   zyn::WriteLoadedUnitEntries(record);  // checkpoint capture
//   zyn::WriteUnitLightStates(record);    // checkpoint capture, outside a player's cinematic
//   zyn::InstallGameUnitSaveRecords();    // start-up, with the save system

#include <cstdint>

namespace zyn {

class LevelLoadServices;
class SavedLightStates;
class SavedState;
struct SaveStreamingUnit;

/// Where a loaded-unit entry keeps its unit id, its height and its model count, and where
/// its {x, y, z, model index} records begin.
inline constexpr uint32_t kLoadedUnitIdAt = 4;
inline constexpr uint32_t kLoadedUnitHeightAt = 8;
inline constexpr uint32_t kLoadedUnitCountAt = 12;
inline constexpr uint32_t kLoadedUnitHeadBytes = 16;
inline constexpr uint32_t kLoadedUnitModelBytes = 16;

/// Replaces the loaded-unit entry of each loaded unit whose data flags have bit 0 or 1 with
/// one of its height above its origin and the positions of its placed models now.
void WriteLoadedUnitEntries(SavedState& record);
/// Replaces each loaded unit's light state entry in the record with one of its lights now.
void WriteUnitLightStates(SavedState& record);
/// Writes up to capacity loaded and loading units in slot order; answers how many.
uint32_t ListStreamingUnits(SaveStreamingUnit* units, uint32_t capacity);
/// The key of a checkpoint's unit list: the level unit while it is loaded (the unit whose
/// load reads the list back), else the streaming focus's current unit.
uint32_t GetStreamingFocusKey();
/// A restore's unit list: every loading or loaded unit it does not list as loaded is
/// unloaded; nothing is loaded. A list that does not read changes nothing.
void ApplyStreamingUnitList(const uint8_t* entry);

/// The light states of the active record, as the unit scene reads them.
SavedLightStates& GameSavedLightStates();
/// What a level load asks of the save system: the active record's unit list of a unit.
LevelLoadServices& GameLevelLoadServices();
/// Puts both in force.
void InstallGameUnitSaveRecords();

}  // namespace zyn
