#pragma once
// The world's record attached to a unit's scene cell group: the unit, its scene portals by
// link index, whether its relocation finished, and its two sun slots (the directional light
// that lights the unit now and the one it is fading away from).
//
//   unit.cellGroupData = new zyn::CellGroupUserData(unit);   // the unit's scene registered

#include <vector>

#include "engine/core/math/Vector.h"

namespace zyn {

class ISceneLight;
struct LightRecord;
struct StreamUnit;

struct SunSlot {
  ISceneLight* light = nullptr;  ///< null: empty
  LightRecord* record = nullptr;
  Vector4 colour = {};
  float intensity = 0.0f;
  float weight = 0.0f;

  bool IsEmpty() const { return light == nullptr; }
  void Clear() { *this = {}; }
};

class CellGroupUserData {
 public:
  explicit CellGroupUserData(StreamUnit& owner) : unit(&owner) {}

  StreamUnit* unit;
  std::vector<void*> portals;  ///< the unit's scene portal objects by link index
  bool loaded = false;         ///< set when the unit's relocation finished
  SunSlot primarySun;
  SunSlot secondarySun;
};

}  // namespace zyn
