#pragma once
// The blend-layout callback of the player's animation blend nodes: by the node's layout type
// it runs the animation's generic two-input blend (types 21 and 22), one of the directional
// blend-weight grids (23-29, 33, 34, 51, 52) or one of the four limb layouts (30-32, 35).
// The grids and layouts belong to the animation support not built yet; they are reached
// through BlendLayoutFunctions, whose least form blends nothing.
//
//   if (!zyn::DispatchBlendLayout(node.layoutType, node, instance)) ...   // unknown type

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The families a layout type runs.
enum class BlendLayoutFamily : uint8_t {
  kNone,          ///< not a layout type of the player's
  kTwoInput,      ///< the generic two-input blend, with a mode
  kWeightGrid,    ///< a directional blend-weight function
  kLimbLayout,    ///< one of the four limb layouts
};

/// The family of a layout type, and the two-input blend's mode for types 21 (6) and 22 (5).
BlendLayoutFamily BlendLayoutFamilyOf(uint8_t layoutType, int32_t* twoInputMode);

class BlendLayoutFunctions {
 public:
  virtual ~BlendLayoutFunctions() = default;
  /// The generic two-input blend of the node in a mode.
  virtual bool TwoInputBlend(void* node, Instance& instance, int32_t mode) = 0;
  /// The blend-weight function of a grid layout type.
  virtual bool WeightGrid(void* node, Instance& instance, uint8_t layoutType) = 0;
  /// A limb layout type.
  virtual bool LimbLayout(void* node, Instance& instance, uint8_t layoutType) = 0;
};

class LeastBlendLayoutFunctions final : public BlendLayoutFunctions {
 public:
  bool TwoInputBlend(void*, Instance&, int32_t) override { return false; }
  bool WeightGrid(void*, Instance&, uint8_t) override { return false; }
  bool LimbLayout(void*, Instance&, uint8_t) override { return false; }
};

ServiceSlot<BlendLayoutFunctions>& BlendLayoutFunctionsSlot();
inline BlendLayoutFunctions& GetBlendLayoutFunctions() { return BlendLayoutFunctionsSlot().Get(); }

/// Runs the node's layout by its type; false for a type of no family (or when it ran nothing).
bool DispatchBlendLayout(uint8_t layoutType, void* node, Instance& instance);

}  // namespace zyn
