/*
 * Gives view records their starting values: identity matrices on construction, and zeroed lighting
 * and fog on request.
 */
#include "game/render/GameRenderView.h"

#include <cstring>

namespace zyn {

GameViewParams::GameViewParams() {
  viewMatrix.SetIdentity();
  previousViewMatrix.SetIdentity();
}

GameRenderView::GameRenderView() { projection.SetIdentity(); }

void GameRenderView::ClearFog() {
  // This also zeroes the first half's b, which SetFogRange takes as no limit on the fog's end.
  memset(&fog, 0, sizeof(fog));
  fogOffWeights[0] = fogOffWeights[1] = 0.0f;
}

void GameRenderView::ClearLighting() {
  params.clearColour = {};
  exposure = 1.0f;
  ambientColour = {};
  skyColour = {};
  for (Vector4& coefficient : ambientCoefficients) coefficient = {};
  for (Vector4& vector : lightVectors) vector = {};
  fogRange = {};
  ClearFog();
}

}  // namespace zyn
