#pragma once
// The terrain groups of the loaded units, as scripts name them: a unit's table of group
// definitions, each found among the groups of the unit's terrain, with its number and the
// definition's flag word. The world's terrain installs its own; the least one has no groups.
//
//   if (void* group = zyn::GetTerrainGroups().Find(*unit, 2)) flags = zyn::GetTerrainGroups().Flags(group);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct MeshTriangle;
struct StreamUnit;

class TerrainGroups {
 public:
  virtual ~TerrainGroups() = default;
  /// The group of the unit's terrain whose definition is entry `index` of the unit's group
  /// table; null when the index is not below the table's count or no group has it.
  virtual void* Find(StreamUnit& unit, int32_t index) = 0;
  /// The group's 32-bit number.
  virtual uint32_t Number(void* group) = 0;
  /// The flag word of the group's definition, read and written.
  virtual uint32_t Flags(void* group) = 0;
  virtual void SetFlags(void* group, uint32_t flags) = 0;
  /// Shows or hides the terrain entity that draws the group.
  virtual void SetVisible(void* group, bool visible) = 0;
  /// The group whose terrain a static collision triangle (a ray's static hit) belongs to;
  /// null when it belongs to none.
  virtual void* GroupOfTriangle(const MeshTriangle* triangle) = 0;
};

class LeastTerrainGroups final : public TerrainGroups {
 public:
  void* Find(StreamUnit&, int32_t) override { return nullptr; }
  uint32_t Number(void*) override { return 0; }
  uint32_t Flags(void*) override { return 0; }
  void SetFlags(void*, uint32_t) override {}
  void SetVisible(void*, bool) override {}
  void* GroupOfTriangle(const MeshTriangle*) override { return nullptr; }
};

ServiceSlot<TerrainGroups>& TerrainGroupsSlot();
inline TerrainGroups& GetTerrainGroups() { return TerrainGroupsSlot().Get(); }

}  // namespace zyn
