/*
 * Draws shadow casters into the granted atlas tiles, one light at a time. RenderTiles places the
 * tiles, groups those of one light, sets its biases and passes them to the spot or directional
 * path. Each path clears a tile, sets the light's camera and projection, draws the casters and the
 * light's own passes, and leaves in the record the shadow matrix that later lookups need. A
 * directional light also needs the view given to SetCascadeView beforehand.
 */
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
#include "engine/render/lights/ShadowFitting.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/TransformPointByMatrix.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace d3d = platform::d3d;

namespace {
constexpr float kSpotNearFraction = 0.00001f;
constexpr float kConeToFieldOfView = 2.0f;
constexpr float kSquareAspect = 1.0f;
}  // namespace

// The floor keeps the near plane above zero, as a perspective projection needs, when the offset is
// 0: a range of 100 gives 0.001.
float PCShadowTiles::SpotShadowNear(const LightFrameRecord& record) {
  return std::max(record.spotNearOffset, record.range * kSpotNearFraction);
}

// The view is copied, so the caller's need not outlive the call. Null only clears the flag, and
// the old copy is then ignored.
void PCShadowTiles::SetCascadeView(const CascadeView* view) {
  hasCascadeView_ = view != nullptr;
  if (view != nullptr) cascadeView_ = *view;
}

void PCShadowTiles::RenderTiles(const PCShadowAtlasRequests& requests) {
  layout_ = PlaceShadowTiles(requests);
  PCLightManager& lights = device_->GetLightManager();
  // The tiles of one light follow each other in request order.
  for (uint32_t tile = 0; tile < requests.GetTileCount();) {
    // The requests name the records the light manager made this frame; the renderer leaves
    // their shadow matrices in them.
    auto* record = const_cast<LightFrameRecord*>(requests.GetTileRecord(tile));
    // Counts the run of tiles owned by this record, so biases and cascade fitting happen once per
    // light. It is at least 1, which keeps the outer loop moving.
    uint32_t faces = 1;
    while (tile + faces < requests.GetTileCount() && requests.GetTileRecord(tile + faces) == record) ++faces;
    if (record != nullptr) {
      lights.SetCurrentLight(record);
      // Set before any tile is drawn, since the biases hold for all faces of this light.
      ApplyBiases(*record);
      if (record->kind == LightKind::Directional) {
        RenderDirectional(*record, tile, faces);
      } else {
        for (uint32_t face = 0; face < faces; ++face) {
          const PCShadowTilePlace& place = layout_.tiles[tile + face];
          if (!place.placed) continue;
          BeginTile(place);
          if (record->kind == LightKind::Spot) RenderSpot(*record, place);
          ++renderedTiles_;
        }
      }
    }
    tile += faces;
  }
  // Leaves no light current once the tiles are done.
  lights.SetCurrentLight(nullptr);
}

void PCShadowTiles::BeginTile(const PCShadowTilePlace& tile) {
  PCDeviceManager* manager = device_->GetManager();
  d3d::Device9* d3d = manager->GetDevice();
  if (d3d == nullptr) return;
  // Direct3D 9 clears only inside the viewport, so it is set first; otherwise the clear would
  // reach other lights' tiles. Depth 1 is the far end, so a tile without casters shadows nothing.
  d3d->SetViewport({tile.x, tile.y, tile.size, tile.size, 0.0f, 1.0f});
  manager->Clear(d3d::kClear9Target | d3d::kClear9ZBuffer, kShadowTileClearColour, 1.0f, 0);
}

// A record without a light gets zero biases, rather than keeping those of the light drawn before
// it.
void PCShadowTiles::ApplyBiases(const LightFrameRecord& record) {
  PCStateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  const float depthBias = record.renderLight != nullptr ? record.renderLight->GetDepthBias() : 0.0f;
  const float slopeBias = record.renderLight != nullptr ? record.renderLight->GetSlopeBias() : 0.0f;
  // The state manager keeps each value and sends only changes.
  states->SetRenderState(d3d::kRenderState9DepthBias, std::bit_cast<uint32_t>(depthBias));
  // Direct3D 9 takes these float states as raw 32-bit words, hence the bit cast: 1.0f is sent as
  // 0x3F800000, not as 1.
  states->SetRenderState(d3d::kRenderState9SlopeScaleDepthBias, std::bit_cast<uint32_t>(slopeBias));
  const float constant[4] = {depthBias, slopeBias, 0.0f, 0.0f};
  states->SetPixelShaderConstants(kShadowBiasRegister, constant, 1);
}

// Tightens the projection around the receivers so the tile's texels are spent where shadows can
// land. An early false return leaves the projection untouched, and RenderSpot then draws with the
// full cone.
bool PCShadowTiles::CropToReceivers(Matrix* projection, const LightFrameRecord& record) {
  const Vector4& lo = record.receiverMin;
  const Vector4& hi = record.receiverMax;
  // Negated comparisons also reject NaN, along with an inverted box.
  if (!(hi.x >= lo.x) || !(hi.y >= lo.y) || !(hi.z >= lo.z)) return false;
  // The window starts inverted so that the first corner sets both ends. Corners with x from 0.2 to
  // 0.5 end as exactly that window.
  Vector4 clipMin{1.0f, 1.0f, 0.0f, 0.0f};
  Vector4 clipMax{-1.0f, -1.0f, 0.0f, 0.0f};
  for (uint32_t corner = 0; corner < 8; ++corner) {
    const Vector4 p{(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y, (corner & 4) != 0 ? hi.z : lo.z,
                    1.0f};
    const Vector4 clip = TransformPointByMatrix(*projection, p);
    // A corner at or behind the light's eye has no place in its clip space: no crop.
    if (!(clip.w > 0.0f)) return false;
    clipMin = {std::min(clipMin.x, clip.x / clip.w), std::min(clipMin.y, clip.y / clip.w), 0.0f, 0.0f};
    clipMax = {std::max(clipMax.x, clip.x / clip.w), std::max(clipMax.y, clip.y / clip.w), 0.0f, 0.0f};
  }
  return NarrowProjectionWindow(projection, clipMin, clipMax);
}

void PCShadowTiles::RenderSpot(LightFrameRecord& record, const PCShadowTilePlace& tile) {
  PCStateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  // The spot angle is measured from the axis, so the field of view is twice it: 0.5 radians gives
  // 1.0.
  Matrix projection = LightPerspectiveMatrix(record.spotAngle * kConeToFieldOfView, kSquareAspect,
                                             SpotShadowNear(record), record.range);
  const PCRenderLight* light = record.renderLight;
  // Cropping must precede SetProjection, because the same matrix draws the casters and enters the
  // shadow matrix below; if the two differed, lookups would miss the drawn depth.
  if (light != nullptr && light->CastsLocalShadows()) CropToReceivers(&projection, record);
  states->SetCamera(record.light, Vector3{record.position.x, record.position.y, record.position.z, 0.0f});
  states->SetProjection(projection);
  DrawCasters(record.casters[0]);
  DrawLightPasses(record);
  Matrix viewProjection;
  // The second factor applies first: world to light space, then the projection.
  MatrixMultiply(&viewProjection, projection, record.inverseLight);
  record.shadowMatrix = ShadowTileMatrix(viewProjection, tile, kShadowAtlasWidth, kShadowAtlasHeight);
}

void PCShadowTiles::RenderDirectional(LightFrameRecord& record, uint32_t firstTile, uint32_t faces) {
  // Without a view there is nothing to fit cascades to, so the tiles are only cleared and the
  // record's shadow matrix is left alone.
  if (!hasCascadeView_) {
    for (uint32_t face = 0; face < faces; ++face) {
      if (!layout_.tiles[firstTile + face].placed) continue;
      BeginTile(layout_.tiles[firstTile + face]);
      ++renderedTiles_;
    }
    return;
  }
  CascadeView view = cascadeView_;
  // Faces beyond the slice limit are not drawn, and the limit also bounds the local tile array.
  view.count = std::clamp(faces, 1u, kMaxCascadeSlices);
  const PCShadowTilePlace& first = layout_.tiles[firstTile];
  cascadeFit_ = FitLightCascades(view, record.light, first.size);
  PCShadowTilePlace tiles[kMaxCascadeSlices] = {};
  for (uint32_t i = 0; i < view.count; ++i) tiles[i] = layout_.tiles[firstTile + i];
  PCStateManager* states = device_->GetManager()->GetStateManager();
  // Slot 3, the nearest, takes the light's first tile.
  for (uint32_t i = 0; i < view.count; ++i) {
    // Slots run backwards against tiles: with two faces, tile 0 takes slot 3 and tile 1 takes slot
    // 2. The caster lists are indexed by slot, not by tile.
    const PCCascadeSlot& slot = cascadeFit_.slots[kMaxCascadeSlices - 1 - i];
    if (!tiles[i].placed) continue;
    BeginTile(tiles[i]);
    ++renderedTiles_;
    const ShadowCasterList& casters = record.casters[kMaxCascadeSlices - 1 - i];
    // The tile is already cleared and counted, so skipping here leaves it valid but empty.
    if ((casters.head == nullptr && record.passLists == nullptr) || states == nullptr) continue;
    // Row 3 of the slot's frame is its position, used for the camera and for the vertex-shader
    // constant.
    states->SetCamera(slot.frame, Vector3{slot.frame.m[3][0], slot.frame.m[3][1], slot.frame.m[3][2], 0.0f});
    states->SetProjection(slot.box);
    states->SetVertexShaderConstants(kCascadePositionRegister, slot.frame.m[3], 1);
    DrawCasters(casters);
    // The light's own passes know no cascade: every slot of the light draws them.
    DrawLightPasses(record);
  }
  // Runs after the loop and regardless of what was drawn, since it joins the fit with the tiles'
  // places, including unplaced ones.
  FinishCascadeFit(cascadeFit_, view, tiles, kShadowAtlasWidth, kShadowAtlasHeight);
  record.shadowMatrix = cascadeFit_.lightShadow;
  // The shadow matrix is stored even without a state manager; only the constants are skipped.
  if (states == nullptr) return;
  states->SetPixelShaderConstants(kCascadeRatioRegister, &cascadeFit_.ratios[0].x, kCascadeRatioRegisters);
  states->SetPixelShaderConstants(kCascadeEndsRegister, &cascadeFit_.ends.x, 1);
  states->SetPixelShaderConstants(kCascadeExtentsRegister, &cascadeFit_.extents.x, 1);
}

// Draws in list order with whatever camera and projection the caller has set. Without a pass table
// it draws nothing.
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
    // The previous drawable is passed only if it has the same type and class. For a list A1, A2,
    // B1 the calls receive null, A1 and null.
    draw(functionSet, drawable, sameKind ? previous : nullptr);
    previous = drawable;
  }
}

// Called after the camera and projection are set, so these passes draw into the same tile as the
// casters. A record without pass lists adds nothing.
void PCShadowTiles::DrawLightPasses(const LightFrameRecord& record) {
  PassDrawableLists* lists = record.passLists;
  if (lists == nullptr) return;
  // The light's passes run in their order with their callbacks; the scene's held objects
  // are the scene's passes' business.
  lists->table->ExecutePasses(lists->kind, lists, device_, nullptr, lists->mask, false, false, nullptr);
}

}  // namespace zyn
