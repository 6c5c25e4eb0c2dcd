/*
 * Passes the lighting code's results for a view on to the render front and answers its questions
 * about overrides. Colours, fog and light vectors are sent through Front() with the current-view
 * index, while the shadow split query reads view 0. Split distances skip the front and go straight
 * to the render device. No lighting values are kept here between calls.
 */
#include "game/render/GameViewEnvironment.h"

#include <cstring>

#include "engine/core/math/BlendedFloat.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "game/render/GameRenderFront.h"
#include "game/render/ViewFog.h"

namespace zyn {
namespace {

// The lighting code reaches the current view, view 0 outside a view.
constexpr int32_t kCurrentView = -1;

// AddPostProcessBlock copies sizeof(FogBlock) bytes from a bare pointer, so a size change on one
// side must stop the build instead of reading past the block.
static_assert(UnitEnvironment::kPostProcessBytes == sizeof(FogBlock));

}  // namespace

GameRenderFront& GameViewEnvironment::Front() { return front_ != nullptr ? *front_ : GameRenderFront::Get(); }

ViewEnvironmentOverride* GameViewEnvironment::EnvironmentOverrides(int& count) {
  count = 0;
  return nullptr;
}

float GameViewEnvironment::ApplyBlendCurve(float progress, uint32_t curve) {
  // The zyn:: prefix is required: without it the name finds this method first and the call
  // recurses.
  return zyn::ApplyBlendCurve(progress, static_cast<int32_t>(curve));
}

bool GameViewEnvironment::ReadShadowSplitOverride(ShadowSplitOverride& out) {
  const ShadowSplitSetting& splits = Front().GetViewRecord(0).overrides.shadowSplits;
  // `out` is left untouched when the override is off, so callers must check the result.
  if (!splits.active) return false;
  out.absolute = splits.flag != 0;
  // A negative count becomes 0; cast directly, -1 would turn into 4294967295 splits.
  out.splitCount = splits.count > 0 ? static_cast<uint32_t>(splits.count) : 0;
  out.factor = splits.fade.GetValue();
  for (int i = 0; i < ShadowSplitOverride::kSplitCount; ++i) out.distances[i] = splits.fractions[i];
  return true;
}

void GameViewEnvironment::AddPostProcessBlock(const uint8_t* block, float weight, const Vector3& origin) {
  FogBlock fog;
  memcpy(&fog, block, sizeof(fog));
  Front().AddFogContribution(kCurrentView, fog, weight, origin);
}

void GameViewEnvironment::SetShadowSplits(uint32_t count,
                                          const float (&distances)[ShadowSplitOverride::kSplitCount]) {
  // Without a device the splits are dropped, not kept for later.
  if (g_renderDevice != nullptr) g_renderDevice->SetShadowCascades(count, distances);
}

void GameViewEnvironment::SetAmbientColour(const Vector4& colour) { Front().SetAmbientColour(kCurrentView, colour); }

void GameViewEnvironment::SetSecondAmbientColour(const Vector4& colour) { Front().SetSkyColour(kCurrentView, colour); }

void GameViewEnvironment::SetThirdColour(const Vector4& colour, const Vector4& pair, const Vector4& quad) {
  Front().SetLightVectors(kCurrentView, colour, pair, quad);
}

void GameViewEnvironment::SetFog(uint32_t mode, const Vector4& colour, float nearDistance, float farDistance) {
  Front().SetFogRange(kCurrentView, mode, colour, nearDistance, farDistance);
}

void GameViewEnvironment::SetLightVectors(const Vector4 (&vectors)[kLightVectorCount]) {
  static_assert(kLightVectorCount == GameRenderView::kAmbientCoefficientCount);
  Front().SetAmbientCoefficients(kCurrentView, vectors);
}

}  // namespace zyn
