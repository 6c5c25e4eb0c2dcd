// The render front's view lighting: the setters the lighting code calls every frame, the
// uploads when a view is made current, and the fog a finished view hands its scene.
#include <algorithm>
#include <cstring>

#include "engine/camera/components/CameraComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/RenderColor.h"
#include "engine/render/scene/IRenderScene.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GameRenderHost.h"
#include "game/render/GraphicsOverride.h"
#include "game/render/ShaderConstants.h"
#include "game/render/UnitLight.h"
#include "game/render/ViewFog.h"
#include "game/render/ViewUnits.h"

namespace zyn {
namespace {

constexpr float kLightByteScale = 255.0f;
constexpr uint32_t kLightDirectionRegister = 5;
constexpr uint32_t kLightColourRegister = 6;
constexpr uint32_t kHeightFogColourRegister = 7;
constexpr uint32_t kColourComponents = 3;

// All four components are divided, the fourth too: 255 becomes 1 and 51 becomes 0.2.
Vector4 Bytes(const Vector4& v) { return {v.x / kLightByteScale, v.y / kLightByteScale, v.z / kLightByteScale, v.w / kLightByteScale}; }

// The colour of the bytes at the layer's intensity and weight over the colour kept.
Vector4 MixLayerColour(const Vector4& colour, const uint8_t (&bytes)[3], float intensity, float weight) {
  // Intensity scales only the layer's share, so a result can pass 1: byte 255 at intensity 2 and
  // weight 0.5 over a kept 0.4 gives 1.0 + 0.2 = 1.2.
  const float scale = intensity * weight / kLightByteScale;
  return {float(bytes[0]) * scale + colour.x * (1.0f - weight), float(bytes[1]) * scale + colour.y * (1.0f - weight),
          float(bytes[2]) * scale + colour.z * (1.0f - weight), colour.w};
}

// The ambient override layers from 3 to 0 that take part, with their data.
template <class Visit>
void ForEachAmbientLayer(const GameRenderView& view, Visit visit) {
  const OverrideLayers layers = const_cast<GraphicsOverrideBlock&>(view.overrides).GetLayers(kOverrideAmbient);
  // Each visit fades what the earlier ones mixed, so the order matters: layer 0 comes last and at
  // weight 1 replaces the colours of layers 3 to 1 entirely.
  for (int32_t layer = kOverrideLayerCount - 1; layer >= 0; --layer) {
    // Written as a negated test so that a NaN weight is skipped along with zero and negative ones.
    if (!(layers.weights[layer] > 0.0f) || layers.data[layer] == nullptr) continue;
    AmbientOverrideData data;
    // Copying the bytes into a local asks nothing of the alignment or the declared type of the
    // layer's storage.
    memcpy(&data, layers.data[layer], sizeof(data));
    visit(data, layers.weights[layer]);
  }
}

// The height of the origin of the current player's unit; 0 without player, instance or unit.
float UnitHeightOf(const Player* player) {
  const StreamUnit* unit = LoadedUnitOf(player != nullptr ? player->instance : nullptr);
  const StoredVector* origin = unit != nullptr ? GetUnitOrigin(*unit) : nullptr;
  return origin != nullptr ? origin->z : 0.0f;
}

}  // namespace

// The range test makes this false for every index outside a view, when the current index is 10;
// the setters then only store their values.
bool GameRenderFront::IsCurrentView(int32_t view) const {
  return current_ >= 0 && current_ < kViewCount && ViewIndex(view) == current_;
}

// Exposure is multiplied in at the time of the call and the product is stored, so a new exposure
// has to be set before the colour: 0.5 at exposure 2 stores 1.0, and raising the exposure
// afterwards leaves that 1.0 as it is.
void GameRenderFront::SetClearColour(int32_t view, const Vector4& rgba) {
  GameRenderView& record = GetViewRecord(view);
  const float exposure = record.exposure;
  record.params.clearColour = {rgba.x * exposure, rgba.y * exposure, rgba.z * exposure,
                               record.params.clearAlphaOff != 0 ? 0.0f : rgba.w};
}

void GameRenderFront::SetAmbientColour(int32_t view, const Vector4& rgba) {
  GameRenderView& record = GetViewRecord(view);
  record.ambientColour = Bytes(rgba);
  if (IsCurrentView(view)) UploadAmbient(record);
}

void GameRenderFront::SetSkyColour(int32_t view, const Vector4& rgba) {
  GameRenderView& record = GetViewRecord(view);
  record.skyColour = Bytes(rgba);
  if (IsCurrentView(view)) UploadSky(record);
}

void GameRenderFront::SetAmbientCoefficients(int32_t view,
                                             const Vector4 (&values)[GameRenderView::kAmbientCoefficientCount]) {
  GameRenderView& record = GetViewRecord(view);
  std::copy(std::begin(values), std::end(values), record.ambientCoefficients);
  if (IsCurrentView(view)) UploadAmbientCoefficients(record);
}

// The record keeps the exposure alone; b and c go straight to the depth parameters and are dropped
// when the view is not the current one.
void GameRenderFront::SetExposure(int32_t view, float exposure, float b, float c) {
  GetViewRecord(view).exposure = exposure;
  if (IsCurrentView(view)) SetDepthParams(exposure, b, c);
}

void GameRenderFront::SetLightVectors(int32_t view, const Vector4& colour, const Vector4& a, const Vector4& b) {
  GameRenderView& record = GetViewRecord(view);
  record.lightVectors[0] = Bytes(colour);
  record.lightVectors[1] = a;
  record.lightVectors[2] = b;
  if (IsCurrentView(view) && g_renderDevice != nullptr)
    g_renderDevice->SetLightVectors(record.lightVectors[0], a, b);
}

void GameRenderFront::SetFogRange(int32_t view, uint32_t mode, const Vector4& rgb, float start, float end) {
  GameRenderView& record = GetViewRecord(view);
  const float farthest = record.fog.halves[0].b;
  // A b of 0 sets no limit. Otherwise the end is only ever pushed out: end 5000 with b 8000
  // becomes 8000, while end 9000 stays. This compares with the b held at the time of the call, so
  // fog added later does not move the end.
  if (farthest != 0.0f) end = std::max(end, farthest);
  record.fogRange = {start, end, rgb.x / kLightByteScale, rgb.y / kLightByteScale, rgb.z / kLightByteScale, mode};
  if (IsCurrentView(view) && g_renderDevice != nullptr) {
    const RenderFogOverride& fog = record.fogRange;
    g_renderDevice->SetFogOverride(fog.start, fog.end, fog.red, fog.green, fog.blue, fog.enabled);
  }
}

void GameRenderFront::AddFogContribution(int32_t view, const FogBlock& fog, float weight, const Vector3& origin) {
  // The namespace is spelled out because inside the class the plain name finds this method and
  // hides the free function.
  zyn::AddFogContribution(GetViewRecord(view), fog, weight, origin);
  ++totals_.fogContributions;
}

void GameRenderFront::UploadAmbient(const GameRenderView& view) {
  // The mix runs on a copy, so the record keeps its unmixed colour and repeated uploads do not
  // pile the layers up.
  Vector4 colour = view.ambientColour;
  ForEachAmbientLayer(view, [&](const AmbientOverrideData& data, float weight) {
    colour = MixLayerColour(colour, data.ambientColour, data.ambientIntensity, weight);
  });
  if (g_renderDevice != nullptr) g_renderDevice->SetAmbientColour(colour.x, colour.y, colour.z);
}

void GameRenderFront::UploadSky(const GameRenderView& view) {
  Vector4 colour = view.skyColour;
  ForEachAmbientLayer(view, [&](const AmbientOverrideData& data, float weight) {
    colour = MixLayerColour(colour, data.skyColour, data.skyIntensity, weight);
  });
  SetVectorXYZ(colour);
}

void GameRenderFront::UploadAmbientCoefficients(const GameRenderView& view) {
  Vector4 vectors[GameRenderView::kAmbientCoefficientCount];
  std::copy(std::begin(view.ambientCoefficients), std::end(view.ambientCoefficients), vectors);
  ForEachAmbientLayer(view, [&](const AmbientOverrideData& data, float weight) {
    const float scale = data.coefficientScale * weight;
    for (int i = 0; i < GameRenderView::kAmbientCoefficientCount; ++i) {
      // The layer packs its coefficients three floats to a vector, without a fourth: vector 8
      // reads floats 24 to 26.
      const float* c = &data.coefficients[i * 3];
      Vector4& v = vectors[i];
      // The layer has no fourth component to add, so w only fades: 1 at weight 0.25 becomes 0.75.
      v = {v.x * (1.0f - weight) + c[0] * scale, v.y * (1.0f - weight) + c[1] * scale,
           v.z * (1.0f - weight) + c[2] * scale, v.w * (1.0f - weight)};
    }
  });
  if (g_renderDevice != nullptr) g_renderDevice->SetAmbientSH(vectors);
}

void GameRenderFront::UploadLightDirection(const GameRenderView& view) {
  const StreamUnit* unit = LoadedUnitOf(view.camera != nullptr ? view.camera->GetInstance() : nullptr);
  // Returning here leaves registers 5 and 6 with whatever they last held.
  if (unit == nullptr || unit->partSettings == nullptr) return;
  const UnitLightConstants light =
      UnitLightConstantsOf(*reinterpret_cast<const UnitEnvironment*>(unit->partSettings), view.params.viewMatrix);
  SetShaderVector(kLightDirectionRegister, light.direction);
  SetShaderVector(kLightColourRegister, light.colour);
}

// The record's fog is changed in place, so this runs after the view's last contribution, and a
// second run would mix the layers into fog that already holds them.
void GameRenderFront::ApplyFog(GameRenderView& view) {
  NormaliseFogHalves(view);
  // The height comes from the player of the current view, not of the argument, so the view passed
  // in should be the current one.
  MixFogLayers(view, view.overrides.GetLayers(kOverrideNLHFog), UnitHeightOf(GetCurrentPlayer()));
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  // The colours go out lowest byte first: blue, green, red.
  const Vector4 second = UnpackColorARGB(view.fog.halves[1].colour);
  const float secondLanes[kColourComponents] = {second.x, second.y, second.z};
  // Written one component at a time, which leaves the register's fourth component alone.
  for (uint32_t c = 0; c < kColourComponents; ++c)
    device->SetStateVectorComponent(kHeightFogColourRegister, c, secondLanes[c]);
  // The first half's colour travels with a flag in w that is 1 when the second half is on and 0
  // when it is off.
  SetVectorXYZW(UnpackColorARGB(view.fog.halves[0].colour), view.fog.halves[1].enabled != 0 ? 1.0f : 0.0f);
  // The registers are set even with no scene open; only the fog volume needs one.
  if (IRenderScene* scene = device->GetCurrentScene()) {
    const FogVolume settings = FogSettingsOf(view);
    scene->AddFogVolume(&settings, 1.0f);
  }
}

void GameRenderFront::SelectPlayerViews() {
  if (GetGameRenderHost().IsDebugViewActive()) return;
  PlayerList& players = GetPlayerList();
  // With no players the loop below does not run either, so the current view stays as it was.
  const int32_t first = players.Count() > 0 ? players.At(0).viewIndex : kNoView;
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const Player& player = players.At(i);
    // The index is assigned directly, without SetCurrentView, so no lighting is uploaded here.
    // Players with views 1 and 2 and a third who shares take it through 1, 2 and back to 1, where
    // it stays.
    current_ = player.sharesView ? first : player.viewIndex;
  }
}

Player* GameRenderFront::GetCurrentPlayer() const {
  if (current_ < 0 || current_ >= kViewCount) return nullptr;
  PlayerList& players = GetPlayerList();
  // The first match in list order wins. Only the player's own view index is compared; sharesView
  // plays no part.
  for (uint32_t i = 0; i < players.Count(); ++i)
    if (players.At(i).viewIndex == current_) return &players.At(i);
  return nullptr;
}

}  // namespace zyn
