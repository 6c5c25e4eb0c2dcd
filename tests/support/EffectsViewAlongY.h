#pragma once
// Both effects passes seen from a camera at the origin looking along +y, so emitters placed
// in front of it at positive y are in view.

#include "engine/core/math/Matrix.h"
#include "engine/fx/FXView.h"

namespace test {

inline void LookAlongY() {
  zyn::ClearEffectsViews();
  zyn::Matrix camera;
  camera.SetRows({1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1});
  zyn::Matrix identity;
  identity.SetIdentity();
  for (int pass = 0; pass < zyn::kEffectsPasses; ++pass)
    zyn::SetEffectsView(pass, 1.0f, 0.8f, 1.7777778f, 0.0f, identity, camera, identity);
}

}  // namespace test
