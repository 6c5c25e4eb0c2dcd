#include "engine/render/dx9/lights/PCShadowTiles.h"

#include <algorithm>
#include <bit>

#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCRenderLight.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace d3d = platform::d3d;

namespace {
constexpr float kSpotNearFraction = 0.00001f;
constexpr float kConeToFieldOfView = 2.0f;
constexpr float kSquareAspect = 1.0f;
}  // namespace

float PCShadowTiles::SpotShadowNear(const LightFrameRecord& record) {
  return std::max(record.spotNearOffset, record.range * kSpotNearFraction);
}

void PCShadowTiles::RenderTiles(const PCShadowAtlasRequests& requests) {
  layout_ = PlaceShadowTiles(requests);
  PCLightManager& lights = device_->GetLightManager();
  // The tiles of one light follow each other in request order.
  for (uint32_t tile = 0; tile < requests.GetTileCount();) {
    const LightFrameRecord* record = requests.GetTileRecord(tile);
    uint32_t faces = 1;
    while (tile + faces < requests.GetTileCount() && requests.GetTileRecord(tile + faces) == record) ++faces;
    if (record != nullptr) {
      lights.SetCurrentLight(record);
      ApplyBiases(*record);
      for (uint32_t face = 0; face < faces; ++face) {
        const PCShadowTilePlace& place = layout_.tiles[tile + face];
        if (!place.placed) continue;
        BeginTile(place);
        if (record->kind == LightKind::Spot) RenderSpot(*record, place);
        ++renderedTiles_;
      }
    }
    tile += faces;
  }
  lights.SetCurrentLight(nullptr);
}

void PCShadowTiles::BeginTile(const PCShadowTilePlace& tile) {
  PCDeviceManager* manager = device_->GetManager();
  d3d::Device9* d3d = manager->GetDevice();
  if (d3d == nullptr) return;
  d3d->SetViewport({tile.x, tile.y, tile.size, tile.size, 0.0f, 1.0f});
  manager->Clear(d3d::kClear9Target | d3d::kClear9ZBuffer, kShadowTileClearColour, 1.0f, 0);
}

void PCShadowTiles::ApplyBiases(const LightFrameRecord& record) {
  PCStateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  const float depthBias = record.renderLight != nullptr ? record.renderLight->GetDepthBias() : 0.0f;
  const float slopeBias = record.renderLight != nullptr ? record.renderLight->GetSlopeBias() : 0.0f;
  // The state manager keeps each value and sends only changes.
  states->SetRenderState(d3d::kRenderState9DepthBias, std::bit_cast<uint32_t>(depthBias));
  states->SetRenderState(d3d::kRenderState9SlopeScaleDepthBias, std::bit_cast<uint32_t>(slopeBias));
  const float constant[4] = {depthBias, slopeBias, 0.0f, 0.0f};
  states->SetPixelShaderConstants(kShadowBiasRegister, constant, 1);
}

void PCShadowTiles::RenderSpot(const LightFrameRecord& record, const PCShadowTilePlace&) {
  PCStateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  const Matrix projection = LightPerspectiveMatrix(record.spotAngle * kConeToFieldOfView, kSquareAspect,
                                                   SpotShadowNear(record), record.range);
  states->SetCamera(record.light, Vector3{record.position.x, record.position.y, record.position.z, 0.0f});
  states->SetProjection(projection);
  DrawCasters(record.casters[0]);
}

void PCShadowTiles::DrawCasters(const ShadowCasterList& casters) {
  const RenderPassTable* table = device_->GetPassTable();
  if (table == nullptr) return;
  const uint32_t functionSet = table->GetPass(kShadowCasterPassId).functionSet;
  IRenderDrawable* previous = nullptr;
  for (const ShadowCasterList::Node* node = casters.head; node != nullptr; node = node->next) {
    IRenderDrawable* drawable = node->drawable;
    const RenderDrawFunction draw = table->GetDrawFunction(drawable->type, functionSet);
    // Every type's function set has a function: the table's default calls the drawable's own.
    const bool sameKind =
        previous != nullptr && previous->type == drawable->type && IsSameDrawableClass(previous, drawable);
    draw(functionSet, drawable, sameKind ? previous : nullptr);
    previous = drawable;
  }
}

}  // namespace zyn
