/*
 * Packs the lights of a set into the pixel constant buffer that lit draws read, and binds it
 * together with the inputs of filtered shadows. BindLightSetForDraw gives lights with a draw
 * record a place, has WriteLightConstants fill a zeroed CPU image place by place, then uploads the
 * image in one go. The buffer stays on the set with its frame number, so a later bind in the same
 * frame reuses it. Draw records must exist before the bind, since a light without one is left out.
 */
#include "engine/render/dx11/lights/PCDX11LightSetConstants.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/constants/PCDX11DynamicConstantBuffer.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/lights/CommonLightResource.h"

namespace zyn {

namespace {

using Layout = PCDX11LightSetLayout;

constexpr uint32_t kLightMatrixBytes = sizeof(Matrix);
constexpr uint32_t kLightBlockBytes = sizeof(PCDX11LightBlock);
/// What of a directional light's block lies before the matrices.
constexpr uint32_t kDirectionalBlockBytes = Layout::kMatrixBase - kLightBlockBytes * Layout::kDirectionalIndex;
/// Uber buffer 2's registers of the directional light's projector matrix.
constexpr int32_t kProjectorRegister = 53;
constexpr uint32_t kProjectorRows = 4;
/// The filtered shadows' constants and the atlas's slots.
constexpr int32_t kFilteredShadowMode = 2;
constexpr uint32_t kShadowFilterSlot = 7;
constexpr int32_t kShadowFilterRegisters = 16;
constexpr float kShadowFilterValues[4] = {2.0f, -0.1f, 1.0f, 1.0f};
constexpr uint32_t kShadowMapSlot = 10;
constexpr uint32_t kFirstShadowTextureSlot = 11;

static_assert(sizeof(Matrix) == 64);
// The 64 bytes ahead of the matrices (640 - 96 * 6) and the 32 after the shadow terms make up one
// 96-byte block.
static_assert(kDirectionalBlockBytes + Layout::kDirectionalTermsBytes == kLightBlockBytes);

// Scales the row's xyz to length 1 and sets w beside it: (0, 3, 4) has length 5 and becomes (0,
// 0.6, 0.8). A zero row stays zero instead of dividing by zero.
Vector4 UnitLightRow(const Matrix& m, uint32_t row, float w) {
  const float x = m.m[row][0], y = m.m[row][1], z = m.m[row][2];
  const float length = std::sqrt(x * x + y * y + z * z);
  const float k = length > 0.0f ? 1.0f / length : 0.0f;
  return {x * k, y * k, z * k, w};
}

// Position, direction, range and colour come from the record, not the light, because the record
// holds them as animated and flickered for this frame.
PCDX11LightBlock LightBlockOf(const PCDX11RenderLight& light, const LightDrawRecord& record, bool directional) {
  constexpr uint32_t kDirectionRow = 2, kPositionRow = 3;
  const Matrix& m = record.lightMatrix;
  const CommonLightResource* resource = light.GetLightResource();
  const float falloff = resource != nullptr ? PCDX11LightManager::FalloffCoordinate(resource->GetFalloffRow()) : 0.0f;
  PCDX11LightBlock block{};
  // For a spot the record's position is already moved back to the apex and its range lengthened by
  // the same distance, so the two must be taken together.
  block.position = directional ? UnitLightRow(m, kDirectionRow, 0.0f)
                               : Vector4{m.m[kPositionRow][0], m.m[kPositionRow][1], m.m[kPositionRow][2], record.range};
  block.direction = UnitLightRow(m, kDirectionRow, falloff);
  block.colour = record.colour;
  block.spot = {light.GetSpotScale(), light.GetSpotOffset(), light.GetTanHalfOuter(), record.apexDistance};
  block.fade = {light.GetFadeFactor(), light.GetFadeOffset(), light.HasShadowMapThisFrame() ? 1.0f : 0.0f,
                static_cast<float>(record.cascadeCount)};
  const float* fadeOut = light.GetFadeOut();
  block.fadeOut = {fadeOut[0], fadeOut[1], fadeOut[2], light.IsFadeOutOn() ? 1.0f : 0.0f};
  return block;
}

}  // namespace

// Leaves the bytes untouched when the light has no record or the index is past 6. Place 1, for
// example, writes its block at 96, its matrix at 640 + 64 = 704 and its shadow terms at 832 + 48 =
// 880.
void WriteLightConstants(uint8_t* bytes, const PCDX11RenderLight& light, uint32_t index, PCDX11RenderDevice* device) {
  const LightDrawRecord* record = light.GetDrawRecord();
  if (record == nullptr || index > Layout::kDirectionalIndex) return;
  const bool directional = index == Layout::kDirectionalIndex;
  const PCDX11LightBlock block = LightBlockOf(light, *record, directional);
  // A full 96-byte copy at place 6 would run from 576 to 672 and overwrite the first half of light
  // 0's shadow matrix at 640.
  memcpy(bytes + kLightBlockBytes * index, &block, directional ? kDirectionalBlockBytes : kLightBlockBytes);
  if (index < Layout::kShadowMatrices) memcpy(bytes + Layout::kMatrixBase + kLightMatrixBytes * index, &record->shadow, kLightMatrixBytes);
  if (index < Layout::kShadowTerms) {
    // The receiver bounds are copied as they stand now, so bounds that grow after the set's buffer
    // is built do not reach it this frame.
    const Vector4 terms[3] = {{light.GetDepthBias(), light.GetSlopeBias(), light.GetThirdBias(), block.fade.z},
                              {record->receiverMin.x, record->receiverMin.y, record->receiverMax.x, record->receiverMax.y},
                              {static_cast<float>(record->cascadeCount), 0.0f, 0.0f, 0.0f}};
    static_assert(sizeof(terms) == Layout::kShadowTermsBytes);
    memcpy(bytes + Layout::kShadowTermsBase + Layout::kShadowTermsBytes * index, terms, sizeof(terms));
  }
  if (!directional) return;
  // The two registers the first matrix covers go after the shadow terms.
  memcpy(bytes + Layout::kDirectionalTermsBase, &block.fade, Layout::kDirectionalTermsBytes);
  // The device is first used here, so places 0 to 5 do not need one.
  PCDX11StateManager* states = device->GetManager()->GetStateManager();
  for (uint32_t row = 0; row < kProjectorRows; ++row)
    states->SetUberRegister(kUberFrame, kProjectorRegister + static_cast<int32_t>(row), record->projector.m[row]);
}

// False covers a null set, a bind that was not needed and one that failed for want of arena
// memory.
bool BindLightSetForDraw(PCDX11RenderDevice* device, const PCDX11LightSet* set) {
  PCDX11LightManager& lights = device->GetLightManager();
  // Runs ahead of the null check so that the manager is also told when the set is cleared.
  const bool changed = lights.BindLightSet(set);
  if (set == nullptr) return false;
  // The empty set is the process's, not the frame's: it keeps no buffer.
  const bool keeps = set != PCDX11LightManager::GetEmptyLightSet();
  // The kept buffer lies in the arena of the frame that built it, so the frame number has to match
  // before the pointer may be used.
  const bool current = keeps && set->constantBuffer != nullptr && set->constantFrame == lights.GetFrame();
  if (!changed && current) return false;
  PCDX11StateManager* states = device->GetManager()->GetStateManager();
  auto* buffer = static_cast<PCDX11DynamicConstantBuffer*>(current ? set->constantBuffer : nullptr);
  // The light at each place of the buffer.
  const PCDX11RenderLight* placed[Layout::kDirectionalIndex + 1] = {};
  // Other lights are packed without gaps while the first directional one takes place 6, and what
  // finds no place is dropped. A light without a record, then B, a directional D and C end up as B
  // at 0, C at 1 and D at 6.
  for (uint32_t i = 0, next = 0; i < set->count; ++i) {
    const PCDX11RenderLight* light = set->lights[i];
    if (light == nullptr || light->GetDrawRecord() == nullptr) continue;
    if (light->GetType() == kLightTypeDirectional && placed[Layout::kDirectionalIndex] == nullptr) {
      placed[Layout::kDirectionalIndex] = light;
    } else if (next < Layout::kLights) {
      placed[next++] = light;
    }
  }
  if (buffer == nullptr) {
    LinearArena* arena = lights.GetFrameArena();
    void* memory = arena != nullptr ? TakeArenaBytes(*arena, sizeof(PCDX11DynamicConstantBuffer)) : nullptr;
    // Nothing has been stored on the set yet, so the next draw with it tries again.
    if (memory == nullptr) return false;
    buffer = new (memory) PCDX11DynamicConstantBuffer(device->GetConstantBufferPool(), Layout::kRegisters);
    // Zeroed so that places without a light reach the shader as zeros rather than stack contents.
    alignas(16) uint8_t image[Layout::kBytes] = {};
    for (uint32_t index = 0; index <= Layout::kDirectionalIndex; ++index)
      if (placed[index] != nullptr) WriteLightConstants(image, *placed[index], index, device);
    buffer->Map(device->GetManager()->GetImmediateContext());
    buffer->SetRegisters(0, image, Layout::kRegisters);
    buffer->Unmap();
    if (keeps) {
      set->constantBuffer = buffer;
      set->constantFrame = lights.GetFrame();
    }
  }
  states->SetPixelConstantBuffer(Layout::kSlot, buffer->GetBuffer());
  auto* atlas = dynamic_cast<PCDX11DepthBuffer*>(lights.GetShadowAtlas());
  // The light constants are bound by now, so the call reports success even when the
  // filtered-shadow inputs are not wanted.
  if (!lights.AreShadowsOn() || atlas == nullptr ||
      device->GetManager()->GetSettings()->shadowMode != kFilteredShadowMode) {
    return true;
  }
  LinearArena* arena = lights.GetFrameArena();
  void* memory = arena != nullptr ? TakeArenaBytes(*arena, sizeof(PCDX11DynamicConstantBuffer)) : nullptr;
  if (memory != nullptr) {
    auto* filter = new (memory) PCDX11DynamicConstantBuffer(device->GetConstantBufferPool(), kShadowFilterRegisters);
    filter->Map(device->GetManager()->GetImmediateContext());
    filter->SetRegisters(0, kShadowFilterValues, 1);
    filter->Unmap();
    states->SetPixelConstantBuffer(kShadowFilterSlot, filter->GetBuffer());
  }
  StageBindings& pixel = states->GetStage(kStagePixel);
  pixel.SetTexture(kShadowMapSlot, &atlas->GetDepthTexture(), 0, true, false);
  // The shadow textures of the lights with shadow matrices: every tile lies in the atlas.
  for (uint32_t index = 0; index < Layout::kShadowMatrices; ++index) {
    // The slot follows the light's place, not the count of shadowed lights: a shadowed light at
    // place 2 gets slot 13 even if places 0 and 1 have no shadow map.
    if (placed[index] != nullptr && placed[index]->HasShadowMapThisFrame())
      pixel.SetTexture(kFirstShadowTextureSlot + index, &atlas->GetDepthTexture(), 0, true, false);
  }
  return true;
}

}  // namespace zyn
