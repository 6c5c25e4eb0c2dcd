// The light manager's per-scene light states and its shadow atlas.
#include <algorithm>
#include <iterator>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {

namespace {

// The atlas size at shift 0, which a shadow resolution of 1 selects.
constexpr uint32_t kAtlasBaseWidth = 4096;
constexpr uint32_t kAtlasBaseHeight = 2048;
constexpr uint32_t kFeatureLevel11 = 0xB000;
/// Below level 11_0 the atlas doubles at most once.
constexpr int32_t kMaxShiftBelow11 = 1;
/// The atlas is a depth buffer of the device's own format code R16_TYPELESS.
constexpr uint32_t kAtlasFlags = 0x41;
constexpr uint32_t kAtlasFormat = 53;

// Doubles the size for each step up and halves it for each step down: 4096 at -2 gives 1024. The
// sign is split off because shifting by a negative count is undefined.
uint32_t Shifted(uint32_t size, int32_t shift) { return shift >= 0 ? size << shift : size >> -shift; }

}  // namespace

// Resolution 3 gives shift 2 and 16384 x 8192 on level 11_0, but is held to 8192 x 4096 below it;
// resolution 0 gives 2048 x 1024.
ShadowAtlasSize ChooseShadowAtlasSize(int32_t shadowMode, int32_t shadowResolution, uint32_t featureLevel) {
  if (shadowMode == 0) return {0, 0};
  int32_t shift = shadowResolution - 1;
  if (featureLevel < kFeatureLevel11) shift = std::min(shift, kMaxShiftBelow11);
  // Past a shift of 2 the atlas would exceed the largest texture any level allows.
  shift = std::clamp(shift, -3, 2);
  return {Shifted(kAtlasBaseWidth, shift), Shifted(kAtlasBaseHeight, shift)};
}

// Has to come before SetCurrentLights, which makes the draw records from this arena and time; with
// a null arena it lists no lights.
void PCDX11LightManager::BeginFrame(LinearArena* arena, uint32_t frameTimeMs, bool flickerOption) {
  frameArena_ = arena;
  frameTimeMs_ = frameTimeMs;
  flickerOption_ = flickerOption;
}

// Replaces the level's lights, but leaves its shadowing list alone: that one may grow during the
// loop, as CreateDrawRecord adds to it.
void PCDX11LightManager::SetCurrentLights(PCDX11RenderLight* const* lights, uint32_t count,
                                          PCDX11RenderLight* const* extra, uint32_t extraCount,
                                          uint32_t casterMask) {
  PCDX11LightState& state = states_[current_];
  state.lightCount = 0;
  state.extraCount = 0;
  for (uint32_t i = 0; i < count && state.lightCount < kMaxLightsPerState; ++i) {
    if (lights[i] == nullptr || frameArena_ == nullptr) continue;
    LightDrawRecord* record = lights[i]->CreateDrawRecord(*this, *frameArena_, frameTimeMs_, flickerOption_);
    if (record != nullptr) state.lights[state.lightCount++] = record;
  }
  // The array has one entry more than the limit, so the terminator fits even after 64 records.
  state.lights[state.lightCount] = nullptr;
  for (uint32_t i = 0; i < extraCount && state.extraCount < kMaxLightsPerState; ++i)
    if (extra[i] != nullptr) state.extra[state.extraCount++] = extra[i];
  state.casterMask = casterMask;
}

void PCDX11LightManager::AddShadowCaster(IRenderDrawable* drawable, uint32_t mask) {
  const PCDX11LightState& state = states_[current_];
  if (frameArena_ == nullptr) return;
  for (uint32_t i = 0; i < state.lightCount; ++i) {
    PCDX11RenderLight* light = state.lights[i]->light;
    if (light->AreShadowsActive()) light->AddShadowCaster(drawable, mask & state.casterMask, *frameArena_);
  }
}

void PCDX11LightManager::AddShadowingLight(LightDrawRecord* record) {
  PCDX11LightState& state = states_[current_];
  if (state.shadowingCount < kMaxLightsPerState) state.shadowing[state.shadowingCount++] = record;
}

// False means that no level was added, so the caller must not pop for it: that would end the
// parent's level.
bool PCDX11LightManager::PushLightState(bool keepLists) {
  if (current_ + 1 == kLightStateSlots) return false;
  PCDX11LightState& next = states_[current_ + 1];
  next = states_[current_];
  // The saved lists copied along belong to the parent's own push and must not be given back when
  // this level ends.
  next.savedCount = 0;
  ++current_;
  if (keepLists) return true;
  for (uint32_t i = 0; i < next.shadowingCount; ++i) {
    LightDrawRecord* record = next.shadowing[i];
    PCDX11LightState::SavedLists& saved = next.saved[next.savedCount++];
    saved.record = record;
    // Copies heads, tails and counts only; the nodes stay in the arena. There are as many saved
    // entries as shadowing ones, so they cannot run out.
    std::copy(std::begin(record->casters), std::end(record->casters), std::begin(saved.casters));
    std::fill(std::begin(record->casters), std::end(record->casters), ShadowCasterList{});
  }
  return true;
}

// Pass the same keepLists as to the push. True after a push with false would leave the nested
// scene's casters in the records and lose the parent's.
void PCDX11LightManager::PopLightState(bool keepLists) {
  if (current_ == 0) return;
  const PCDX11LightState& ending = states_[current_];
  if (!keepLists) {
    for (uint32_t i = 0; i < ending.savedCount; ++i) {
      const PCDX11LightState::SavedLists& saved = ending.saved[i];
      std::copy(std::begin(saved.casters), std::end(saved.casters), std::begin(saved.record->casters));
    }
  }
  --current_;
}

bool PCDX11LightManager::CreateShadowAtlas(CommonRenderDevice* device, int32_t shadowMode, int32_t shadowResolution,
                                           uint32_t featureLevel) {
  ReleaseShadowAtlas();
  // Records the setting alone, so this can be true while the atlas is null because the device was
  // missing or could not make it.
  shadowsOn_ = shadowMode != 0;
  const ShadowAtlasSize size = ChooseShadowAtlasSize(shadowMode, shadowResolution, featureLevel);
  if (!shadowsOn_ || device == nullptr) return false;
  atlas_ = device->CreateDepthBuffer(size.width, size.height, kAtlasFlags, kAtlasFormat);
  return atlas_ != nullptr;
}

void PCDX11LightManager::ReleaseShadowAtlas() {
  if (atlas_ != nullptr) atlas_->Release();
  atlas_ = nullptr;
}

}  // namespace zyn
