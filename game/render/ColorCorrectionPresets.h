#pragma once
// The colour-correction presets scripts pick by key: each preset is a colour-correction
// record a view's colour-correct override layer is set from. No data of the game defines the
// table yet, so the least presets know no key and the scripts' preset calls change nothing.
//
//   if (const void* record = GetColorCorrectionPresets().Find(key)) block.SetColorCorrection(record, ...);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ColorCorrectionPresets {
 public:
  virtual ~ColorCorrectionPresets() = default;
  /// The colour-correction record of the preset with this key; null when no preset has it.
  virtual const void* Find(uint32_t key) = 0;
};

class LeastColorCorrectionPresets final : public ColorCorrectionPresets {
 public:
  const void* Find(uint32_t) override { return nullptr; }
};

ServiceSlot<ColorCorrectionPresets>& ColorCorrectionPresetsSlot();
inline ColorCorrectionPresets& GetColorCorrectionPresets() { return ColorCorrectionPresetsSlot().Get(); }

}  // namespace zyn
