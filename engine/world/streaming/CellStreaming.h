#pragma once
// Keeps the stream groups of the cells around the streaming focus points loaded: each focus
// point's cell, its sub-cells and the cells behind its portals in linked units; groups no
// focus point needs any more are released. Driven once a frame; a streaming callback keeps
// it consistent with units arriving and leaving and with groups loading and going.
//
//   zyn::RegisterCellStreamingCallback();   // game start
//   zyn::UpdateCellStreaming();             // each frame
//
// Main thread only.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamGroupEntry;
struct StreamUnit;

/// A portal of a cell: the linked unit and the index of the group in its stream-group table.
struct CellStreamPortal {
  int32_t unitId = -1;
  uint32_t groupIndex = 0;
};

/// What cell streaming needs of the scene's cells and the units' stream-group tables.
class CellStreamingScene {
 public:
  virtual ~CellStreamingScene() = default;
  /// The cell's stream group, or null.
  virtual StreamGroupEntry* CellGroup(const void* cell) = 0;
  /// The level object (a unit's cell group) the cell belongs to.
  virtual const void* CellOwner(const void* cell) = 0;
  virtual uint32_t SubCellCount(const void* cell) = 0;
  virtual const void* SubCell(const void* cell, uint32_t index) = 0;
  virtual uint32_t PortalCount(const void* cell) = 0;
  virtual CellStreamPortal Portal(const void* cell, uint32_t index) = 0;
  /// Entry `index` of the unit's stream-group table, or null.
  virtual StreamGroupEntry* UnitStreamGroup(StreamUnit& unit, uint32_t index) = 0;
};

/// The scene in force; the least one has no cells with groups.
ServiceSlot<CellStreamingScene>& CellStreamingSceneSlot();

void RequestStreamGroup(StreamGroupEntry& group, const void* owner);
void RequestCellGroups(const void* cell);
void KeepCellGroups(const void* cell);
void UpdateCellStreaming();
/// True when every pending group has loaded (also with none pending).
bool AllCellGroupsLoaded();
uint32_t PendingCellGroupCount();
/// Registers the cell streaming's callback (once).
void RegisterCellStreamingCallback();
void UnregisterCellStreamingCallback();
/// Releases every pending group (a new level).
void ClearCellStreaming();

}  // namespace zyn
