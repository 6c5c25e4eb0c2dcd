#pragma once
// The spawn points and cover points a loaded unit carries, by index in the unit's tables, as
// level logic switches, moves and asks after them: the use records and cover points of the
// unit's AI block. A cover point has a placement matrix, an enabled flag and its occupants.
//
//   zyn::UnitNpcPoints& points = zyn::GetUnitNpcPoints();
//   if (index < points.CoverCount(*unit)) points.SetCoverEnabled(*unit, index, false);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct StreamUnit;

class UnitNpcPoints {
 public:
  virtual ~UnitNpcPoints() = default;
  virtual uint32_t SpawnPointCount(const StreamUnit& unit) = 0;
  /// Its first flag becomes "not enabled"; with `mirror` its second flag becomes "enabled".
  virtual void SetSpawnPointEnabled(StreamUnit& unit, uint32_t index, bool enabled, bool mirror) = 0;
  virtual uint32_t CoverCount(const StreamUnit& unit) = 0;
  virtual void SetCoverEnabled(StreamUnit& unit, uint32_t index, bool on) = 0;
  /// The cover point's own matrix, read and written.
  virtual Matrix CoverMatrix(StreamUnit& unit, uint32_t index) = 0;
  virtual void SetCoverMatrix(StreamUnit& unit, uint32_t index, const Matrix& matrix) = 0;
  /// The matrix of the cover point, or of its redirect when it is flagged so.
  virtual Matrix ResolvedCoverMatrix(StreamUnit& unit, uint32_t index) = 0;
  /// Not disabled, its owner object whole and its place test passing.
  virtual bool IsCoverUsable(StreamUnit& unit, uint32_t index) = 0;
  /// Usable, its time lock passed and nobody in it.
  virtual bool IsCoverAvailable(StreamUnit& unit, uint32_t index) = 0;
  /// The occupant when it is an NPC, else null.
  virtual Instance* CoverNpcOccupant(StreamUnit& unit, uint32_t index) = 0;
};

ServiceSlot<UnitNpcPoints>& UnitNpcPointsSlot();
inline UnitNpcPoints& GetUnitNpcPoints() { return UnitNpcPointsSlot().Get(); }

}  // namespace zyn
