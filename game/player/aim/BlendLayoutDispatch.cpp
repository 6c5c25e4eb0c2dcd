/*
 * Routes a blend node to one of three kinds of layout function by its type number:
 * DispatchBlendLayout gets the family from BlendLayoutFamilyOf, calls the matching function of
 * whichever BlendLayoutFunctions the service slot holds, and passes its result back.
 */
#include "game/player/aim/BlendLayoutDispatch.h"

namespace zyn {

namespace blend_layout_dispatch {

constexpr int32_t kYawMode = 6;       ///< layout 21
constexpr int32_t kYawPitchMode = 5;  ///< layout 22

}  // namespace blend_layout_dispatch

BlendLayoutFamily BlendLayoutFamilyOf(uint8_t layoutType, int32_t* twoInputMode) {
  switch (layoutType) {
    case 21:
      *twoInputMode = blend_layout_dispatch::kYawMode;
      return BlendLayoutFamily::kTwoInput;
    case 22:
      *twoInputMode = blend_layout_dispatch::kYawPitchMode;
      return BlendLayoutFamily::kTwoInput;
    case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 33: case 34: case 51: case 52:
      return BlendLayoutFamily::kWeightGrid;
    case 30: case 31: case 32: case 35:
      return BlendLayoutFamily::kLimbLayout;
    default:
      return BlendLayoutFamily::kNone;
  }
}

ServiceSlot<BlendLayoutFunctions>& BlendLayoutFunctionsSlot() {
  // Declared before the slot, which is built from it; both are created on the first call.
  static LeastBlendLayoutFunctions least;
  static ServiceSlot<BlendLayoutFunctions> slot(least);
  return slot;
}

bool DispatchBlendLayout(uint8_t layoutType, void* node, Instance& instance) {
  BlendLayoutFunctions& functions = GetBlendLayoutFunctions();
  // Stays 0 unless the type is 21 or 22, since BlendLayoutFamilyOf leaves the mode untouched for
  // the other families.
  int32_t mode = 0;
  switch (BlendLayoutFamilyOf(layoutType, &mode)) {
    case BlendLayoutFamily::kTwoInput: return functions.TwoInputBlend(node, instance, mode);
    case BlendLayoutFamily::kWeightGrid: return functions.WeightGrid(node, instance, layoutType);
    case BlendLayoutFamily::kLimbLayout: return functions.LimbLayout(node, instance, layoutType);
    case BlendLayoutFamily::kNone: break;
  }
  return false;
}

}  // namespace zyn
