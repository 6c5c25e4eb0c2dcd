#pragma once
// The wind at an instance, as the visual-effects subsystem's wind volumes give it. Until
// that subsystem installs its own, the least service answers no wind.
//
//   zyn::Vector3 wind = zyn::WindServiceSlot().Get().WindAtInstance(instance);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class WindService {
 public:
  virtual ~WindService() = default;
  /// The wind force at the instance's position (world space); zero when wind is off or the
  /// instance is null.
  virtual Vector3 WindAtInstance(const Instance* instance) = 0;
};

/// No wind anywhere.
class LeastWindService final : public WindService {
 public:
  Vector3 WindAtInstance(const Instance*) override { return Vector3{0.0f, 0.0f, 0.0f, 0.0f}; }
};

ServiceSlot<WindService>& WindServiceSlot();

}  // namespace zyn
