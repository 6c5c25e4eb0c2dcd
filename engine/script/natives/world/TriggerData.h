#pragma once
// The trigger data of a trigger instance's placement: the shape a volume takes (or the
// rectangle a plane spans), read when the trigger's script object starts. The placement
// records are the world's; the least source knows none, so triggers start without data.
//
//   zyn::ScopedService<zyn::ScriptTriggerData> use(zyn::ScriptTriggerDataSlot(), placements);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The trigger fields of a placement; natives that resize a box write its extents back.
struct TriggerShapeData {
  static constexpr uint8_t kBox = 1;
  static constexpr uint8_t kSphere = 2;
  uint8_t shape = 0;
  uint16_t triggerWord = 0;
  float radius = 0.0f;    // a sphere's
  Vector3 extents = {};   // a box's half-extents; a plane's width (x) and height (z)
  uint32_t linkedName = 0;  // script symbol of the linked object it names; 0: none
};

class ScriptTriggerData {
 public:
  virtual ~ScriptTriggerData() = default;
  /// The instance's trigger data, or null when its placement has none.
  virtual TriggerShapeData* Find(Instance& instance) = 0;
};

class LeastScriptTriggerData final : public ScriptTriggerData {
 public:
  TriggerShapeData* Find(Instance&) override { return nullptr; }
};

ServiceSlot<ScriptTriggerData>& ScriptTriggerDataSlot();

}  // namespace zyn
