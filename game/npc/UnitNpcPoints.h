#pragma once
// The spawn points and cover points a loaded unit carries, by index in the unit's tables, as
// level logic switches, moves and asks after them. A cover point has a placement matrix, an
// enabled flag, an owner object, a time lock and an occupant. Until the NPC points land, the
// least one finds none in any unit.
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

class LeastUnitNpcPoints final : public UnitNpcPoints {
 public:
  uint32_t SpawnPointCount(const StreamUnit&) override { return 0; }
  void SetSpawnPointEnabled(StreamUnit&, uint32_t, bool, bool) override {}
  uint32_t CoverCount(const StreamUnit&) override { return 0; }
  void SetCoverEnabled(StreamUnit&, uint32_t, bool) override {}
  Matrix CoverMatrix(StreamUnit&, uint32_t) override { return Identity(); }
  void SetCoverMatrix(StreamUnit&, uint32_t, const Matrix&) override {}
  Matrix ResolvedCoverMatrix(StreamUnit&, uint32_t) override { return Identity(); }
  bool IsCoverUsable(StreamUnit&, uint32_t) override { return false; }
  bool IsCoverAvailable(StreamUnit&, uint32_t) override { return false; }
  Instance* CoverNpcOccupant(StreamUnit&, uint32_t) override { return nullptr; }

 private:
  static Matrix Identity() {
    Matrix identity;
    identity.SetIdentity();
    return identity;
  }
};

ServiceSlot<UnitNpcPoints>& UnitNpcPointsSlot();
inline UnitNpcPoints& GetUnitNpcPoints() { return UnitNpcPointsSlot().Get(); }

}  // namespace zyn
