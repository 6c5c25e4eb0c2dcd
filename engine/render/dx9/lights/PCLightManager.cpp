/*
 * Takes the Direct3D 9 lights through a frame: it makes their records, gathers these into views,
 * hangs shadow casters on them, draws the shadow atlas and uploads the light table. BeginFrame
 * supplies the arena that records, view lists and caster nodes are taken from. Views then open and
 * close like a stack, and RenderShadowMaps works from the current one. Lights stay linked across
 * frames, while records, light sets and table slots end with EndFrame. The atlas is made and
 * released with the device instead.
 */
#include "engine/render/dx9/lights/PCLightManager.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/core/log/Log.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDeviceTexture.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCRenderLight.h"
#include "engine/render/dx9/lights/PCShadowTileRenderer.h"
#include "engine/render/dx9/materials/PCMaterialStates.h"
#include "engine/render/dx9/textures/PCDynamicTexture.h"
#include "engine/render/lights/CommonLightResource.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/scene/IRenderScene.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kDirectionRow = 2;
constexpr uint32_t kPositionRow = 3;
/// The nearest a spot light's projection starts, as a fraction of its range.
constexpr float kNearPlaneFraction = 0.00001f;
/// The pass of shadow casters.
constexpr uint32_t kCasterPassBit = 1u << 7;
constexpr uint32_t kCascadeBits = (1u << kLightCascades) - 1;
// The shadow defaults each view starts from.
constexpr uint32_t kShadowMatrixVertex = 81;
constexpr uint32_t kShadowDefaultsPixel = 202;
constexpr uint32_t kShadowDefaultsCount = 6;
constexpr uint32_t kShadowFadePixel = 208;
constexpr uint32_t kDepthCompareLessEqual = 4;
constexpr uint32_t kColourWritesAll = 15;
/// The address bits of a clamped sampler (no wrap on U, V or W).
constexpr uint32_t kClampAddressBits = 0;
// Pass 2's vertex-shader variants by the current light's kind.
constexpr uint32_t kSpotVariantOffset = 4;
constexpr uint32_t kDirectionalVariantOffset = 8;
/// Asks the driver's Fetch4 path of a sampler, through its mip LOD bias.
constexpr uint32_t kFetch4Word = d3d::MakeFourCC('G', 'E', 'T', '4');

Matrix IdentityMatrix() {
  Matrix m;
  m.SetIdentity();
  return m;
}

// Both spot types share one kind, and a type matched by neither test counts as a point light.
LightKind LightKindOf(uint32_t type) {
  if (type == kLightTypeSpot || type == kLightTypeSpotAngled) return LightKind::Spot;
  if (type == kLightTypeDirectional) return LightKind::Directional;
  return LightKind::Point;
}

Vector4 MatrixRow(const Matrix& m, uint32_t row, float w) { return Vector4{m.m[row][0], m.m[row][1], m.m[row][2], w}; }

/// Maps the light's cube of its range onto the clip volume: x and y to -1..1, z to 0..1.
Matrix LightRangeBox(float range) {
  Matrix m{};
  // A range of zero or less is treated as 1 to keep the divisions finite. For a range of 10, z =
  // -10 maps to 0, z = 0 to 0.5 and z = 10 to 1.
  const float r = range > 0.0f ? range : 1.0f;
  m.m[0][0] = 1.0f / r;
  m.m[1][1] = 1.0f / r;
  m.m[2][2] = 0.5f / r;
  m.m[3][2] = 0.5f;
  m.m[3][3] = 1.0f;
  return m;
}

// Fills 17 registers: 0 to 5 hold vectors and scalars, 6 to 9 the inverse light matrix, 10 to 13
// the light matrix and 14 to 16 the first three rows of the light-space matrix. It has to run
// after the spot branch of PrepareFrameRecord, which changes the range, near offset and light
// space read here.
void FillParameters(const PCRenderLight& light, const LightFrameRecord& record, float tableCoordinate, Vector4* out) {
  float fades[4];
  light.GetFadeConstants(fades);
  out[0] = Vector4{record.position.x, record.position.y, record.position.z, record.inverseRange};
  out[1] = Vector4{record.direction.x, record.direction.y, record.direction.z, record.spotNearOffset};
  out[2] = record.colour;
  out[3] = Vector4{fades[0], fades[1], fades[2], fades[3]};
  out[4] = Vector4{light.GetSpotScale(), light.GetSpotOffset(), tableCoordinate, record.range};
  out[5] = Vector4{light.GetTanHalfOuter(), static_cast<float>(record.kind), 0.0f, 0.0f};
  std::memcpy(&out[6], &record.inverseLight, sizeof(Matrix));
  std::memcpy(&out[10], &record.light, sizeof(Matrix));
  for (uint32_t row = 0; row < 3; ++row) out[14 + row] = MatrixRow(record.lightSpace, row, record.lightSpace.m[row][3]);
}

}  // namespace

PCLightManager::PCLightManager(PCDeviceManager* manager, PCMaterialStates* stages)
    : PCInternalResource(manager),
      stages_(stages),
      lightTable_(std::make_unique<PCDynamicTexture>(manager, kLightTableSide, kLightTableSide, kLightTableFormat,
                                                     kLightTableFilterLevel, kLightTableRing)),
      tileRenderer_(&LeastShadowTileRenderer()) {
  CreateIfReady();
}

PCLightManager::~PCLightManager() {
  // Runs while the lights are still linked, because it writes through the light pointers held by
  // records and table slots. Lights left on the list outlive the manager and are told to forget
  // it.
  EndFrame();
  for (PCRenderLight* light = lights_; light != nullptr; light = light->nextLight) light->ForgetManager();
  lights_ = nullptr;
  ReleaseAtlas();
  lightTable_.reset();
}

// Plans and builds the shadow resources for a new device. Failing to build the atlas does not fail
// the device: the partial atlas is released, the plan is reset and the result is still true. It is
// false just when the plan has no shadows and the device reports an error.
bool PCLightManager::OnCreateDevice() {
  ReleaseAtlas();
  const RenderDeviceSettings* settings = GetManager()->GetSettings();
  plan_ = ChooseShadowResources(*GetManager(), settings != nullptr ? *settings : RenderDeviceSettings{});
  if (plan_.mode == PCShadowMode::None) {
    // Shadows off plan nothing; a device without a colour format is failed by the choice.
    return GetManager()->GetStatus() != kD3D9StatusDeviceError;
  }
  if (!MakeAtlas()) {
    ReleaseAtlas();
    plan_ = PCShadowResourcePlan{};
  }
  return true;
}

void PCLightManager::OnReleaseDevice() { ReleaseAtlas(); }

// Makes the depth target, a texture or a plain surface as planned, then the colour target. A
// failure returns at once and leaves what was made in the members, so the caller must run
// ReleaseAtlas, which accepts a partly built atlas.
bool PCLightManager::MakeAtlas() {
  d3d::Device9* device = GetManager()->GetDevice();
  if (device == nullptr) return false;
  d3d::Surface9* depth = nullptr;
  if (plan_.depthTexture) {
    if (!d3d::Succeeded(device->CreateTexture(kShadowAtlasWidth, kShadowAtlasHeight, 1, d3d::kUsage9DepthStencil,
                                              plan_.depthFormat, d3d::kPool9Default, &depthTexture_)) ||
        !d3d::Succeeded(depthTexture_->GetSurfaceLevel(0, &depth))) {
      return false;
    }
  } else if (!d3d::Succeeded(device->CreateDepthStencilSurface(kShadowAtlasWidth, kShadowAtlasHeight,
                                                               plan_.depthFormat, 0, 0, false, &depth))) {
    return false;
  }
  atlasDepth_.surface = depth;
  d3d::Surface9* colour = nullptr;
  if (!d3d::Succeeded(device->CreateTexture(plan_.colourWidth, plan_.colourHeight, 1, d3d::kUsage9RenderTarget,
                                            plan_.colourFormat, d3d::kPool9Default, &colourTexture_)) ||
      !d3d::Succeeded(colourTexture_->GetSurfaceLevel(0, &colour))) {
    return false;
  }
  atlasColourTexture_ = PCBoundTexture{colourTexture_, kLightTableFilterLevel, false, 0.0f};
  atlasDepthTexture_ = PCBoundTexture{depthTexture_, kLightTableFilterLevel, false, 0.0f};
  // The sampler state takes the code's raw bits, so the float carries them unchanged instead of
  // converting them to a number.
  if (plan_.fetch4) atlasDepthTexture_.lodBias = std::bit_cast<float>(kFetch4Word);
  atlasColour_ = PCBoundTarget{colour,
                               static_cast<uint16_t>(plan_.colourWidth),
                               static_cast<uint16_t>(plan_.colourHeight),
                               plan_.colourFormat,
                               false,
                               &atlasColourTexture_,
                               nullptr};
  // A device lost while the atlas was made keeps none of it.
  return d3d::Succeeded(device->TestCooperativeLevel());
}

// Unbinds before releasing, so that the state manager keeps no binding to a texture that is gone.
// A surface and its texture hold separate references, hence the separate releases. The members are
// cleared at the end, so calling this again releases nothing twice.
void PCLightManager::ReleaseAtlas() {
  if (PCStateManager* states = GetManager() != nullptr ? GetManager()->GetStateManager() : nullptr) {
    states->UnbindTexture(&atlasColourTexture_);
    states->UnbindTexture(&atlasDepthTexture_);
  }
  if (atlasColour_.surface != nullptr) atlasColour_.surface->Release();
  if (atlasDepth_.surface != nullptr) atlasDepth_.surface->Release();
  if (colourTexture_ != nullptr) colourTexture_->Release();
  if (depthTexture_ != nullptr) depthTexture_->Release();
  colourTexture_ = depthTexture_ = nullptr;
  atlasColour_ = PCBoundTarget{};
  atlasDepth_ = PCBoundDepthBuffer{};
  atlasColourTexture_ = atlasDepthTexture_ = PCBoundTexture{};
}

void PCLightManager::BeginFrame(LinearArena* arena, uint32_t frameTimeMs, bool flickerOption) {
  // Clears a frame that was never ended. It has to come before the arena is stored, as EndFrame
  // sets arena_ to null.
  EndFrame();
  arena_ = arena;
  frameTimeMs_ = frameTimeMs;
  flickerOption_ = flickerOption;
}

// Detaches the lights from the frame's records and slots, then empties what was made for the
// frame. The records are read here, so the arena must still hold them. Both loops need the counts
// that frame_.Clear() sets to zero, so they come first.
void PCLightManager::EndFrame() {
  for (uint32_t i = 0; i < frame_.GetRecordCount(); ++i) {
    if (PCRenderLight* light = frame_.GetRecord(i)->renderLight) light->ForgetFrameRecords();
  }
  for (uint32_t slot = 0; slot < frame_.GetTableSlotCount(); ++slot) {
    if (tableLights_[slot] != nullptr) *tableLights_[slot]->GetTableSlotWord() = kNoLightTableSlot;
    tableLights_[slot] = nullptr;
  }
  if (droppedViews_ != 0 || droppedSceneRows_ != 0) {
    Log("[Render] %u views past the light manager's 16 and %u scenes past its 64 light-table rows were left out",
        droppedViews_, droppedSceneRows_);
  }
  currentLight_ = nullptr;
  frame_.Clear();
  sets_.Clear();
  binder_.Forget();
  views_ = {};
  viewCount_ = droppedViews_ = 0;
  viewDepth_ = 0;
  drawnView_ = nullptr;
  sceneRowCount_ = droppedSceneRows_ = 0;
  arena_ = nullptr;
}

// Returns the light's current record, making one if it has none. Null means that no frame is open,
// the frame's list is full or the arena ran out. Memory is taken before the table slot, so a
// failed allocation uses up no slot. A light that finds no slot still gets a record, with -1 as
// its table coordinate.
LightFrameRecord* PCLightManager::PrepareFrameRecord(PCRenderLight& light) {
  if (light.GetFrameRecord() != nullptr) return light.GetFrameRecord();
  if (arena_ == nullptr) return nullptr;
  if (frame_.IsFull()) {
    frame_.CountDroppedRecord();
    return nullptr;
  }
  void* bytes = TakeArenaBytes(*arena_, sizeof(LightFrameRecord));
  void* parameters = TakeArenaBytes(*arena_, sizeof(Vector4) * kLightParameterRegisters);
  if (bytes == nullptr || parameters == nullptr) return nullptr;
  const int32_t slot = frame_.TakeTableSlot(light.GetTableSlotWord());
  if (slot != kNoLightTableSlot) tableLights_[static_cast<uint32_t>(slot)] = &light;

  auto* record = new (bytes) LightFrameRecord;
  record->renderLight = &light;
  record->kind = LightKindOf(light.GetType());
  const Matrix& matrix = light.GetMatrix();
  record->position = MatrixRow(matrix, kPositionRow, 1.0f);
  record->direction = MatrixRow(matrix, kDirectionRow, 0.0f);
  record->range = light.GetRange();
  record->inverseRange = record->range > 0.0f ? 1.0f / record->range : 0.0f;
  record->spotTerm = light.GetSpotScale();
  record->userWord = light.GetUserWord();
  const float intensity = light.GetFlickeredIntensity(frameTimeMs_, flickerOption_);
  record->colour = light.GetFrameColour(intensity);
  light.GetFadeConstants(record->fadeConstants);
  record->light = matrix;
  if (!MatrixInverse(&record->inverseLight, matrix)) record->inverseLight = IdentityMatrix();
  record->lightSpace = record->inverseLight;
  if (record->kind == LightKind::Spot) {
    const float nearOffset = light.GetSpotApexOffset();
    record->spotNearOffset = nearOffset;
    // inverseRange was taken above and keeps the light's own range. A light of range 20 with an
    // offset of 5 ends with range 25 and inverseRange 0.05.
    record->range += nearOffset;
    record->spotAngle = light.GetSpotOuter() * 0.5f;
    // A perspective needs a near plane above zero: with no offset and a range of 100 it starts at
    // 0.001.
    const float nearZ = nearOffset > record->range * kNearPlaneFraction ? nearOffset : record->range * kNearPlaneFraction;
    MatrixMultiply(&record->lightSpace, LightPerspectiveMatrix(light.GetSpotOuter(), 1.0f, nearZ, record->range),
                   record->inverseLight);
  } else {
    record->spotNearOffset = -record->range - 1.0f;
    if (record->kind == LightKind::Point) MatrixMultiply(&record->lightSpace, LightRangeBox(record->range), record->inverseLight);
  }
  // One face per cascade bit: a mask of binary 0011 gives 2.
  record->faceCount = record->kind == LightKind::Directional
                          ? static_cast<uint32_t>(std::popcount(light.GetCascadeMask() & kCascadeBits))
                          : 1;
  record->shadowResolution = light.GetShadowResolution();
  record->shadowLod = light.IsFadeOutOn();
  for (uint32_t i = 0; i < 3; ++i) record->lodDistances[i] = light.GetFadeOut()[i];
  auto* registers = static_cast<Vector4*>(parameters);
  FillParameters(light, *record, slot != kNoLightTableSlot ? PCLightFrame::TableCoordinate(slot) : -1.0f, registers);
  record->parameters = registers;
  // The list has room, as IsFull was checked above. This sets the record's index, and
  // SetFrameRecord then makes later calls return this record.
  frame_.AddRecord(record);
  light.SetFrameRecord(record);
  return record;
}

void PCLightManager::AddLight(PCRenderLight* light) {
  light->previousLight = nullptr;
  light->nextLight = lights_;
  if (lights_ != nullptr) lights_->previousLight = light;
  lights_ = light;
  ++lightCount_;
}

// Unlinks the light and clears it from this frame's records and table slots, because EndFrame,
// PopView and WriteTableRows follow those pointers once they have tested them for null. The
// records stay listed and the slot stays taken until the frame ends, with zeros written to its
// row.
void PCLightManager::RemoveLight(PCRenderLight* light) {
  if (light->previousLight != nullptr) {
    light->previousLight->nextLight = light->nextLight;
  } else if (lights_ == light) {
    lights_ = light->nextLight;
  }
  if (light->nextLight != nullptr) light->nextLight->previousLight = light->previousLight;
  light->previousLight = light->nextLight = nullptr;
  --lightCount_;
  for (uint32_t i = 0; i < frame_.GetRecordCount(); ++i) {
    if (frame_.GetRecord(i)->renderLight == light) frame_.GetRecord(i)->renderLight = nullptr;
  }
  for (PCRenderLight*& holder : tableLights_) {
    if (holder == light) holder = nullptr;
  }
}

// Opens a view and makes it current. False means nothing was pushed, so a PopView for it would
// close the view beneath. View records are not reused within a frame: if 0 and 1 are opened and 1
// is popped, the next is 2 and the stack holds 0 and 2. The limit therefore counts views opened in
// the frame, not how deep they nest.
bool PCLightManager::BeginView(PCRenderLight* const* lights, uint32_t count, LightFrameRecord* const* extra,
                               uint32_t extraCount, uintptr_t tag, bool sharesRecords) {
  if (viewCount_ >= kViewRecords || arena_ == nullptr) {
    ++droppedViews_;
    return false;
  }
  PCLightViewRecord& view = views_[viewCount_];
  view = PCLightViewRecord{};
  auto* list = static_cast<LightFrameRecord**>(TakeArenaBytes(*arena_, sizeof(LightFrameRecord*) * (count + 1)));
  auto* shadows = static_cast<LightFrameRecord**>(TakeArenaBytes(*arena_, sizeof(LightFrameRecord*) * (count + 1)));
  if (list == nullptr || shadows == nullptr) {
    ++droppedViews_;
    return false;
  }
  viewStack_[viewDepth_++] = viewCount_++;
  view.sharesRecords = sharesRecords;
  view.lights = list;
  view.shadows = shadows;
  for (uint32_t i = 0; i < count; ++i) AdmitToView(view, lights[i]);
  list[view.lightCount] = nullptr;
  shadows[view.shadowCount] = nullptr;
  view.extra = extra;
  view.extraCount = extra != nullptr ? extraCount : 0;
  view.tag = tag;
  return true;
}

// Adds the light's record to the view and, if the light asks for it, to the shadow list. Unless
// the view shares records, the light's current one is saved first so that PopView can bring it
// back.
void PCLightManager::AdmitToView(PCLightViewRecord& view, PCRenderLight* light) {
  if (light == nullptr) return;
  // A light whose stack is full stays out of the view.
  const bool saved = !view.sharesRecords && light->SaveFrameRecord();
  if (!view.sharesRecords && !saved) return;
  LightFrameRecord* record = PrepareFrameRecord(*light);
  if (record == nullptr) {
    // PopView restores the lights in the view's list, so the save of a light left out is undone
    // here.
    if (saved) light->RestoreFrameRecord();
    return;
  }
  view.lights[view.lightCount++] = record;
  if (light->JoinsShadowList()) view.shadows[view.shadowCount++] = record;
}

// Extends the current view by copying its lists into larger ones; the old ones stay in the arena.
// A view of 3 lights extended by 2 asks for 6 entries, the last for the closing null. If the arena
// runs out, the view is left as it was. The result counts the lights admitted, without nulls,
// repeats and refused ones.
uint32_t PCLightManager::AddViewLights(PCRenderLight* const* lights, uint32_t count) {
  if (viewDepth_ == 0 || arena_ == nullptr || lights == nullptr || count == 0) return 0;
  PCLightViewRecord& view = views_[viewStack_[viewDepth_ - 1]];
  const uint32_t room = view.lightCount + count + 1;
  auto* list = static_cast<LightFrameRecord**>(TakeArenaBytes(*arena_, sizeof(LightFrameRecord*) * room));
  auto* shadows = static_cast<LightFrameRecord**>(TakeArenaBytes(*arena_, sizeof(LightFrameRecord*) * room));
  if (list == nullptr || shadows == nullptr) return 0;
  std::copy_n(view.lights, view.lightCount, list);
  std::copy_n(view.shadows, view.shadowCount, shadows);
  view.lights = list;
  view.shadows = shadows;
  const uint32_t before = view.lightCount;
  for (uint32_t i = 0; i < count; ++i) {
    // A light listed twice would save its record twice and never get the first one back.
    const bool listed = std::any_of(list, list + view.lightCount, [&](const LightFrameRecord* record) {
      return lights[i] != nullptr && record->renderLight == lights[i];
    });
    if (!listed) AdmitToView(view, lights[i]);
  }
  list[view.lightCount] = nullptr;
  shadows[view.shadowCount] = nullptr;
  return view.lightCount - before;
}

// Closes the current view and gives its lights back the records they had before, unless the view
// shared them. The view's record and lists stay until EndFrame, and a light removed meanwhile is
// skipped.
void PCLightManager::PopView() {
  if (viewDepth_ == 0) return;
  const PCLightViewRecord& view = views_[viewStack_[--viewDepth_]];
  if (view.sharesRecords) return;
  for (uint32_t i = 0; i < view.lightCount; ++i) {
    if (PCRenderLight* light = view.lights[i]->renderLight) light->RestoreFrameRecord();
  }
}

// Puts the drawable on one list per cascade bit for a directional light, or on list 0 for other
// kinds, whatever the mask. A mask of binary 0101 makes two nodes, in lists 0 and 2. If the arena
// runs out midway, the nodes already made stay and the result is still true.
bool PCLightManager::AddCaster(LightFrameRecord& record, IRenderDrawable* drawable, uint32_t mask) {
  if (arena_ == nullptr) return false;
  const uint32_t lists = record.kind == LightKind::Directional ? mask & kCascadeBits : 1u;
  bool added = false;
  for (uint32_t i = 0; i < kLightCascades; ++i) {
    if ((lists >> i & 1u) == 0) continue;
    void* bytes = TakeArenaBytes(*arena_, sizeof(ShadowCasterList::Node));
    if (bytes == nullptr) break;
    ShadowCasterList& list = record.casters[i];
    auto* node = new (bytes) ShadowCasterList::Node{list.head, drawable};
    // Nodes go in at the head, so the tail is set once, by the first node, and a walk meets the
    // newest caster first.
    if (list.head == nullptr) list.tail = node;
    list.head = node;
    ++list.count;
    added = true;
  }
  record.hasCasters |= added;
  return added;
}

void PCLightManager::AddCasterToShadowLights(IRenderDrawable* drawable, uint32_t mask) {
  const PCLightViewRecord* view = GetCurrentView();
  if (view == nullptr) return;
  for (uint32_t i = 0; i < view->shadowCount; ++i) AddCaster(*view->shadows[i], drawable, mask);
}

// Adds the drawable to the scene and, if its mask has the caster pass, to the lights given. These
// come from the caller and not from a view's shadow list, hence the JoinsShadowList test here.
void PCLightManager::AddToLightLists(IRenderScene* scene, IRenderDrawable* drawable, uint32_t passMask,
                                     uint32_t cascadeMask, LightFrameRecord* const* lights, uint32_t count) {
  if (scene != nullptr) scene->AddDrawable(drawable, passMask, false);
  if ((passMask & kCasterPassBit) == 0) return;
  for (uint32_t i = 0; i < count; ++i) {
    LightFrameRecord* record = lights[i];
    if (record != nullptr && record->renderLight != nullptr && record->renderLight->JoinsShadowList()) {
      AddCaster(*record, drawable, cascadeMask);
    }
  }
}

// Keeps the pointer, so the row's bytes must stay valid until UploadLightTable has run. The first
// 31 scenes get rows of their own; later ones are accepted but get row 224, and -1 comes back once
// the list is full.
int32_t PCLightManager::AddSceneRow(const uint8_t* row) {
  if (sceneRowCount_ >= kSceneRows) {
    ++droppedSceneRows_;
    return -1;
  }
  sceneRows_[sceneRowCount_] = row;
  return static_cast<int32_t>(PCLightFrame::SceneRow(sceneRowCount_++));
}

// Sets are made with the frame arena and cleared by EndFrame, so the result must not be kept
// across frames.
const LightSet* PCLightManager::InternLightSet(LightFrameRecord* const* records, uint32_t count, uint32_t flavour,
                                               uint8_t flags) {
  if (arena_ == nullptr || flavour >= kLightSetFlavours) return nullptr;
  return sets_.Intern(records, count, flavour, flags, *arena_);
}

void PCLightManager::ApplyLightSet(const LightSet* set) {
  PCStateManager* states = GetManager()->GetStateManager();
  if (states != nullptr) binder_.Apply(set, *stages_, *states);
}

// Fills just the rows in use. A slot whose light was removed or has no light resource is zeroed,
// so that it does not show what an earlier upload left in the texture.
void PCLightManager::WriteTableRows(uint8_t* bits, int32_t pitch) const {
  auto rowAt = [&](uint32_t row) { return bits + static_cast<ptrdiff_t>(row) * pitch; };
  for (uint32_t slot = 0; slot < frame_.GetTableSlotCount(); ++slot) {
    const CommonLightResource* resource =
        tableLights_[slot] != nullptr ? tableLights_[slot]->GetLightResource() : nullptr;
    if (resource != nullptr) {
      std::memcpy(rowAt(slot), resource->GetFalloffTable(), kLightRowBytes);
    } else {
      std::memset(rowAt(slot), 0, kLightRowBytes);
    }
  }
  std::memset(rowAt(kLightTableSlots), 0, kLightRowBytes);
  for (uint32_t i = 0; i < sceneRowCount_; ++i) {
    const uint32_t row = PCLightFrame::SceneRow(i);
    // The test on the row keeps scenes past the table's end from overwriting the cleared row they
    // share.
    if (row != kLightTableSlots && sceneRows_[i] != nullptr) std::memcpy(rowAt(row), sceneRows_[i], kLightRowBytes);
  }
}

void PCLightManager::UploadLightTable() {
  PCStateManager* states = GetManager()->GetStateManager();
  PCDeviceTexture* target = lightTable_->GetCurrent();
  if (states == nullptr || target == nullptr) return;
  int32_t pitch = 0;
  uint8_t* bits = target->LockLevel(0, &pitch);
  // Rows are copied kLightRowBytes at a time, so a smaller pitch would make them overlap. A locked
  // texture is unlocked on this path too, and the earlier binding stays.
  if (bits == nullptr || pitch < static_cast<int32_t>(kLightRowBytes)) {
    if (bits != nullptr) target->UnlockLevel(0);
    return;
  }
  WriteTableRows(bits, pitch);
  target->UnlockLevel(0);
  lightTable_->Advance();
  states->SetPixelShaderBoolConstants(0);
  // One binding record per texture of the ring, so the state manager sees each as new.
  PCBoundTexture& binding = tableBindings_[tableUploads_++ % kLightTableRing];
  binding = PCBoundTexture{lightTable_->GetD3DTexture(), static_cast<int32_t>(kLightTableFilterLevel), false, 0.0f};
  states->SetTexture(kLightTableSampler, &binding, static_cast<int32_t>(kLightTextureFilter), 0.0f);
  states->SetAddressMode(kLightTableSampler, kClampAddressBits);
}

void PCLightManager::UploadShadowDefaults() {
  const float matrix[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1};
  stages_->SetVertexConstants(kShadowMatrixVertex, matrix, 4);
  const float defaults[kShadowDefaultsCount * 4] = {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1,
                                                    0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  // These are the registers of the cascade ratios and offsets, in pairs: a ratio of 1 with an
  // offset of 0 leaves a map coordinate unchanged.
  stages_->SetPixelConstants(kShadowDefaultsPixel, defaults, kShadowDefaultsCount);
  const float none[4] = {};
  stages_->SetPixelConstants(kShadowFadePixel, none, 1);
}

// Draws the shadow tiles of the current view's lights into the atlas and binds the result. Without
// an atlas, a view or a tile, the shadow sampler stays empty and the default constants stand.
void PCLightManager::RenderShadowMaps(uint32_t viewSize, uint32_t mainSize, const Vector4& camera) {
  PCStateManager* states = GetManager()->GetStateManager();
  if (states == nullptr) return;
  // A texture must not be bound for reading while it is a render target, so the sampler is emptied
  // first.
  stages_->BindTexture(kShadowSampler, nullptr, kLightTextureFilter, 0.0f);
  states->UpdateClipPlaneState(false, false);
  UploadShadowDefaults();
  atlas_.Reset(viewSize, mainSize);
  const PCLightViewRecord* view = GetCurrentView();
  if (HasAtlas() && view != nullptr) atlas_.Admit(view->shadows, view->shadowCount, camera);
  if (atlas_.GetTileCount() != 0) {
    const PCBoundDepthBuffer* previousDepth = states->GetDepthBuffer();
    if (states->PushRenderTargets(&atlasColour_, nullptr, nullptr, nullptr, 1)) {
      states->SetDepthBuffer(&atlasDepth_);
      // With hardware comparison the depth texture itself is the map, so colour writes are
      // switched off; a colour target stays bound because Direct3D 9 needs one.
      states->SetColourWriteMask(plan_.hardwareComparison ? 0u : kColourWritesAll);
      states->SetDepthState(kDepthCompareLessEqual, 1);
      tileRenderer_->RenderTiles(atlas_);
      states->PopRenderTargets();
      states->SetDepthBuffer(previousDepth);
      states->SetColourWriteMask(kColourWritesAll);
      BindShadowTexture();
    }
  }
  // Reset outside the branch, so that later drawing starts without a bias whether or not tiles
  // were drawn. These states take the bits of a float, and 0 is also 0.0f.
  states->SetRenderState(d3d::kRenderState9DepthBias, 0);
  states->SetRenderState(d3d::kRenderState9SlopeScaleDepthBias, 0);
}

void PCLightManager::BindShadowTexture() {
  PCStateManager* states = GetManager()->GetStateManager();
  // The depth texture is read when the hardware compares or Fetch4 is in use, otherwise the colour
  // texture. depthTexture is tested as well, because atlasDepthTexture_ wraps null when depth is a
  // plain surface.
  const PCBoundTexture* texture = plan_.depthTexture && (plan_.hardwareComparison || plan_.fetch4)
                                      ? &atlasDepthTexture_
                                      : &atlasColourTexture_;
  states->SetTexture(kShadowSampler, texture, static_cast<int32_t>(kLightTextureFilter), 0.0f);
  states->SetAddressMode(kShadowSampler, kClampAddressBits);
}

// Having no current light gives the same offset as a point light, 0; a spot light gives 4 and a
// directional light 8.
uint32_t PCLightManager::GetCurrentLightVariantOffset() const {
  if (currentLight_ == nullptr) return 0;
  if (currentLight_->kind == LightKind::Spot) return kSpotVariantOffset;
  return currentLight_->kind == LightKind::Directional ? kDirectionalVariantOffset : 0;
}

void PCLightManager::SetShadowTileRenderer(PCShadowTileRenderer* renderer) {
  // Null brings back the default, so RenderShadowMaps can call the renderer without a check. The
  // pointer is merely borrowed, so the renderer must outlive its use here.
  tileRenderer_ = renderer != nullptr ? renderer : &LeastShadowTileRenderer();
}

}  // namespace zyn
