#pragma once
// The native base of unit script classes ("unit"): a game object that keeps the stream-unit
// slot it stands for, so the unit natives and the world's questions about the object reach
// the unit directly. The unit loader sets it when it makes the object and clears it when it
// lets the object go.
//
//   if (auto* unit = dynamic_cast<zyn::NsUnit*>(object)) unit->SetUnit(&slot);
//   const zyn::StreamUnit* slot = unit->GetUnit();   // null once released

#include "engine/script/natives/game/NsGameBase.h"

namespace zyn {

struct StreamUnit;

class NsUnit : public NsGameBase {
 public:
  explicit NsUnit(ScriptType* type) : NsGameBase(type) {}

  /// The unit the object stands for, null when none (before it is given one, after release).
  StreamUnit* GetUnit() const { return unit_; }
  /// Gives the object its unit (null clears it).
  void SetUnit(StreamUnit* unit) { unit_ = unit; }

 private:
  StreamUnit* unit_ = nullptr;
};

}  // namespace zyn
