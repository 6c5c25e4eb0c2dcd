#pragma once
// The wind as gameplay asks for it at an instance. The effects system installs its own;
// the least one is calm everywhere.
//
//   zyn::Vector4 wind = zyn::GetWindField().WindAtInstance(*instance);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class WindField {
 public:
  virtual ~WindField() = default;
  virtual Vector4 WindAtInstance(const Instance& instance) = 0;
};

class LeastWindField final : public WindField {
 public:
  Vector4 WindAtInstance(const Instance&) override { return {}; }
};

ServiceSlot<WindField>& WindFieldSlot();
inline WindField& GetWindField() { return WindFieldSlot().Get(); }

}  // namespace zyn
