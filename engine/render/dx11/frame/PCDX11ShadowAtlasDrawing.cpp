// A sub-frame's shadow atlas: the frame's shadowing lights become shadow views, are placed in
// the atlas (PCDX11ShadowAtlasLayout.h), and each placed view draws its casters into its
// squares as pass 7; the atlas is then bound for the lit passes at pixel slot 14.
#include <algorithm>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/draws/PCDX11TargetDrawables.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/lights/PCDX11ShadowAtlasLayout.h"
#include "engine/render/dx11/lights/PCDX11ShadowViews.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "engine/render/lights/CommonRenderLight.h"
#include "engine/render/lights/ShadowFitting.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/IRenderScene.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

constexpr uint32_t kAtlasSlot = 14;
constexpr int32_t kLessEqual = 4;
constexpr uint32_t kShadowCasterFunctionSet = 2;
constexpr int32_t kShadowBiasRegister = 13;
constexpr uint32_t kAtlasBaseWidth = 4096;
constexpr uint32_t kAtlasBaseHeight = 2048;
/// The map size a light asks for: lights carry no resolution of their own.
constexpr uint32_t kLightShadowResolution = 1024;
/// The shadow-caster setup's vertex-column offset and domain entry for each kind of map.
constexpr uint32_t kDirectionalColumnOffset = 8;
constexpr uint32_t kDirectionalDomainIndex = 1;
constexpr uint32_t kSpotColumnOffset = 16;
constexpr uint32_t kSpotDomainIndex = 2;
/// Cascades below this number are the near ones.
constexpr uint32_t kNearCascades = 2;

// A negative shift halves the value once a step and drops the remainder, so 1024 becomes 512 at -1
// and 2048 at 1. The shift must stay within 31 either way, or the result is undefined.
uint32_t Scaled(uint32_t value, int32_t shift) { return shift >= 0 ? value << shift : value >> -shift; }

// A directional light needs only active shadows, while a light of another type must also cast
// local shadows. Lights refused here get no view, no square and no shadow matrix.
bool DrawsShadows(const PCDX11RenderLight& light) {
  return light.AreShadowsActive() && (light.GetType() == kLightTypeDirectional || light.CastsLocalShadows());
}

/// Draws a caster list as pass 7 with the pass table's functions of its set.
void DrawCasters(const ShadowCasterList& list, const RenderPassTable& table) {
  // Each draw function also receives the drawable handled before its own. It is null for the first
  // caster, and empty nodes are passed over without replacing it.
  IRenderDrawable* previous = nullptr;
  for (const ShadowCasterList::Node* node = list.head; node != nullptr; node = node->next) {
    if (node->drawable == nullptr) continue;
    const RenderDrawFunction draw = table.GetDrawFunction(node->drawable->type, kShadowCasterFunctionSet);
    if (draw != nullptr) draw(kShadowCasterFunctionSet, node->drawable, previous);
    previous = node->drawable;
  }
}

/// Maps light clip space onto the square: x and y to its texels, y down.
Matrix TileMatrix(const AtlasSquare& square, int32_t shift, uint32_t atlasWidth, uint32_t atlasHeight) {
  // The results are fractions of the atlas, with the translation in row 3. For a 1024 square at x
  // 1024 in a 4096 wide atlas at shift 0, the scale is 0.125 and the offset 0.375, so clip x -1
  // lands on 0.25 and +1 on 0.5.
  const float size = static_cast<float>(Scaled(square.size, shift));
  const float x = static_cast<float>(Scaled(square.x, shift));
  const float y = static_cast<float>(Scaled(square.y, shift));
  Matrix m{};
  m.m[0][0] = 0.5f * size / static_cast<float>(atlasWidth);
  // The minus sign turns clip space, where y points up, into texture space, where it points down:
  // clip y +1 lands on the square's top edge.
  m.m[1][1] = -0.5f * size / static_cast<float>(atlasHeight);
  m.m[2][2] = 1.0f;
  m.m[3][0] = (x + 0.5f * size) / static_cast<float>(atlasWidth);
  m.m[3][1] = (y + 0.5f * size) / static_cast<float>(atlasHeight);
  m.m[3][3] = 1.0f;
  return m;
}

/// The view and projection one map of a light is drawn with: a directional light's cascade
/// box around its slice of the light's scene, a local light's perspective (its window
/// narrowed to its receivers when it casts local shadows).
void MapProjection(const LightDrawRecord& record, const PCDX11RenderLight& light, uint32_t map, uint32_t maps,
                   uint32_t texels, Matrix* view, Matrix* projection) {
  *view = record.view;
  *projection = record.projection;
  if (light.GetType() == kLightTypeDirectional) {
    CascadeView cascades;
    // Without a cascade view the record's own view and projection, copied above, stay in force.
    if (!CommonRenderLight::GetCascadeView(record.scene, &cascades)) return;
    // The slices are cut for the number of maps this light was given squares for, whatever count
    // the scene reported. The map number passed to the sphere fit then matches its square.
    cascades.count = maps;
    const Vector4 direction = {record.lightMatrix.m[2][0], record.lightMatrix.m[2][1], record.lightMatrix.m[2][2], 0.0f};
    Vector4 bounds[kCascadeBoundsCount];
    ComputeCascadeSlices(cascades, direction, bounds);
    const CascadeProjection box =
        CascadeOrthographic(FitCascadeSphere(cascades, map), bounds[0], bounds[1], direction, texels, record.range);
    *view = box.view;
    *projection = box.projection;
  } else if (light.CastsLocalShadows()) {
    // Only the projection changes, so the local light keeps the record's view.
    NarrowProjectionWindow(projection, record.receiverMin, record.receiverMax);
  }
}

}  // namespace

// Collects the shadowing lights, places them, draws the placed ones and binds the result, in that
// order. Each early return leaves the atlas slot empty and the records' shadow fields untouched.
void PCDX11RenderDevice::DrawShadowAtlas() {
  // Created on first use and kept for later calls. Its views and owners arrays run in parallel,
  // one entry for each accepted light.
  if (shadowViews_ == nullptr) shadowViews_ = std::make_unique<PCDX11ShadowViews>();
  PCDX11StateManager* states = GetManager()->GetStateManager();
  const RenderDeviceSettings& settings = *GetManager()->GetSettings();
  StageBindings& pixel = states->GetStage(kStagePixel);
  // Direct3D 11 does not let a texture be read by a shader while it is written as a depth target,
  // so the slot is emptied before the atlas is bound for drawing.
  pixel.SetTexture(kAtlasSlot, nullptr, 0, true, false);
  // The cast gives null both when there is no atlas and when it is another kind of texture, and
  // the next check then ends the call.
  auto* atlas = dynamic_cast<PCDX11DepthBuffer*>(lightManager_->GetShadowAtlas());
  if (settings.shadowMode == 0 || atlas == nullptr || GetPassTable() == nullptr) return;
  const auto atlasWidth = static_cast<uint32_t>(atlas->GetWidth());
  const auto atlasHeight = static_cast<uint32_t>(atlas->GetHeight());
  // Placement works in unscaled squares. This shift must be applied to each position and size
  // before it is compared with the real atlas dimensions.
  const int32_t shift = AtlasSizeShift(atlasWidth, atlasHeight, GetContextWidth(), GetContextHeight());

  ShadowViewRequest* views = shadowViews_->views;
  LightDrawRecord** owners = shadowViews_->owners;
  uint32_t count = 0;
  ShadowAtlasOptions options;
  options.sizeShift = shift;
  options.highResolution = settings.shadowResolution >= 1;
  options.benchmarkRunning = benchmarkRunning_;
  // Collecting stops when the view arrays are full, so lights later in the frame's list go without
  // a shadow.
  for (uint32_t i = 0; i < lightManager_->GetFrameRecordCount() && count < PCDX11ShadowViews::kCapacity; ++i) {
    LightDrawRecord* record = lightManager_->GetFrameRecord(i);
    if (record == nullptr || record->light == nullptr || !DrawsShadows(*record->light)) continue;
    const bool directional = record->light->GetType() == kLightTypeDirectional;
    ShadowViewRequest& view = views[count];
    // The array outlives the call, so the entry is reset to lose what an earlier sub-frame stored
    // in it.
    view = ShadowViewRequest{};
    view.kind = directional ? kShadowViewDirectional : kShadowViewSpot;
    view.resolution = kLightShadowResolution;
    // The clamp keeps at least one map and no more than the record has caster lists, which also
    // keeps the list number computed below from wrapping under zero.
    view.mapCount = directional ? std::clamp(GetCascadeCount(), 1u, kLightCascades) : 1;
    // Row 3 of the light matrix holds the position and row 2 the direction. MapProjection reads
    // the same row 2.
    view.position = {record->lightMatrix.m[3][0], record->lightMatrix.m[3][1], record->lightMatrix.m[3][2], 1.0f};
    view.direction = {record->lightMatrix.m[2][0], record->lightMatrix.m[2][1], record->lightMatrix.m[2][2], 0.0f};
    view.range = record->range;
    view.coneAngle = record->outerAngle;
    // The camera comes from the first accepted light alone. If that record has no scene, the
    // options keep their initial camera, since later records are not asked.
    if (count == 0 && record->scene != nullptr) record->scene->GetCameraPosition(&options.camera);
    // The draw loop pairs views[v] with owners[v], so nothing between here and there may reorder
    // one array alone.
    owners[count++] = record;
  }
  if (count == 0) return;
  ShadowAtlasPlacement placement;
  PlaceShadowViews(views, count, options, &placement);
  if (placement.retried) ++drawTotals_.atlasRetries;
  if (placement.placedViews == 0) return;

  AllocateAtlasSquares(placement);
  atlas->SetReadable(false);
  states->PushAndSetRenderTargets(PCDX11TargetsOf(nullptr, atlas));
  // There is no colour target in this pass, only depth.
  states->SetColorWriteMask(0);
  // Less-or-equal goes with the clear to 1.0, the far end of the depth range: the nearest caster
  // wins each texel.
  states->SetDepthState(kLessEqual, true);
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  // The clear covers the whole depth view whatever the viewport, so it has to come once before the
  // loop. Inside it, each map would erase the squares already drawn.
  if (states->GetRenderTargets().depth != nullptr)
    context->ClearDepthStencilView(states->GetRenderTargets().depth, kD3DClearDepth, 1.0f, 0);
  const RenderPassTable& table = *GetPassTable();
  for (uint32_t v = 0; v < count; ++v) {
    if (!views[v].placed) continue;
    LightDrawRecord& record = *owners[v];
    PCDX11RenderLight& light = *record.light;
    const bool directional = views[v].kind == kShadowViewDirectional;
    // The shadow words set next depend on the kind of view, so the binding made for the previous
    // view is dropped first.
    InvalidateMaterialBinding();
    MaterialSetup::Get().SetShadowWords(directional ? kDirectionalColumnOffset : kSpotColumnOffset,
                                        directional ? kDirectionalDomainIndex : kSpotDomainIndex);
    for (uint32_t map = 0; map < views[v].mapCount; ++map) {
      // A view's squares are consecutive: with firstRequest 5 and three maps it takes squares 5, 6
      // and 7.
      const AtlasSquare& square = placement.squares[views[v].firstRequest + map];
      const float x = static_cast<float>(Scaled(square.x, shift)), y = static_cast<float>(Scaled(square.y, shift));
      const float size = static_cast<float>(Scaled(square.size, shift));
      // The viewport is given in fractions of the atlas, so it confines the casters to this map's
      // square.
      states->SetViewport(x / static_cast<float>(atlasWidth), y / static_cast<float>(atlasHeight),
                          size / static_cast<float>(atlasWidth), size / static_cast<float>(atlasHeight));
      states->ApplyViewport();
      // A locked rasterizer bias is left as it stands, but the register below still receives the
      // light's own values.
      if (!states->IsDepthBiasLocked()) {
        states->SetDepthBias(static_cast<int32_t>(light.GetDepthBias()));
        states->SetSlopeScaledDepthBias(light.GetSlopeBias());
      }
      const float bias[4] = {light.GetDepthBias(), light.GetSlopeBias(), directional ? 1.0f : 0.0f, 0.0f};
      states->SetUberRegister(kUberFrame, kShadowBiasRegister, bias);
      // Cascades are numbered 3 down to 4 - count, the nearest first.
      const uint32_t list = directional ? kLightCascades - views[v].mapCount + map : 0;
      Matrix mapView, mapProjection, camera;
      MapProjection(record, light, map, views[v].mapCount, static_cast<uint32_t>(size), &mapView, &mapProjection);
      // The camera matrix is the inverse of the map's view. A view that cannot be inverted falls
      // back to the identity.
      if (!MatrixInverse(&camera, mapView)) camera.SetIdentity();
      states->SetViewMatrices(mapView, camera);
      states->SetProjection(mapProjection);
      // The test is on the list number, not the map number: of three cascades only map 0, on list
      // 1, counts as near.
      states->SetNearCascade(directional && list < kNearCascades);
      DrawCasters(record.casters[list], table);
      // Reset at once, so the flag does not reach draws outside this map.
      states->SetNearCascade(false);
      const Matrix tile = TileMatrix(square, shift, atlasWidth, atlasHeight);
      Matrix viewProjection;
      MatrixMultiply(&viewProjection, mapProjection, mapView);
      // The chain runs view, projection, then tile, taking a point straight to its place in the
      // atlas. It is stored under the same number as the caster list.
      MatrixMultiply(&record.cascadeShadow[list], tile, viewProjection);
      // The first map's matrix is also kept here. For cascades it is the one at the lowest list in
      // use, which need not be list 0.
      if (map == 0) record.shadow = record.cascadeShadow[list];
    }
    // Set only for views that got squares, so an unplaced light's record is not marked as
    // rendered.
    record.rendered = true;
    record.shadowTile = atlas;
    drawTotals_.shadowMaps += views[v].mapCount;
  }
  atlas->SetReadable(true);
  states->PopRenderTargets();
  // Bound only after the depth target is popped, for the same reason the slot was emptied at the
  // start.
  pixel.SetTexture(kAtlasSlot, &atlas->GetDepthTexture(), 0, true, false);
  // At shift -1 the constants are 2048, 1024, 1/2048 and 1/1024.
  const float width = static_cast<float>(Scaled(kAtlasBaseWidth, shift));
  const float height = static_cast<float>(Scaled(kAtlasBaseHeight, shift));
  const float constants[4] = {width, height, 1.0f / width, 1.0f / height};
  states->SetUberRegister(kUberFrame, kAtlasConstantsRegister, constants);
}

}  // namespace zyn
