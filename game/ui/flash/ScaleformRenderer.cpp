/*
 * Turns the Flash kit's drawing calls into state for the engine's render device: shader constants,
 * a draw matrix, a texture and stencil words. Attach must come first to create the draw parameters
 * and vertex formats, and Shutdown releases them. BeginDisplay then fixes the viewport and opens a
 * scene of its own, except in world mode, where it draws within the scene already current;
 * EndDisplay closes what was opened. In between, the style setters only record a style together
 * with the colour transform of that moment, and ApplyStyle and ApplyMatrix later turn the records
 * into constants and a matrix. The mask calls share a level counter that decides which stencil
 * value the following shapes are tested against.
 */
#include "game/ui/flash/ScaleformRenderer.h"

#include <cmath>

#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformTexture.h"

namespace zyn {
namespace {

constexpr float kColorScale = 1.0f / 255.0f;
constexpr float kCentimetresPerInch = 2.54f;
constexpr uint32_t kCapBits = 0x104, kCapBlendModes = 0x1A, kCapVertexFormats = 0x30B;
// The world pass sits this far after the pass it is ordered from, in the device's own order list.
constexpr uint32_t kWorldPassKind = 2, kWorldPassAnchor = 5, kWorldPassOrderOffset = 18;
// Stencil record fields.
constexpr uint32_t kStencilEnable = 1, kCompareEqual = 2, kCompareAlways = 7;
constexpr uint32_t kOpReplace = 2, kOpIncrement = 3, kOpDecrement = 5;
constexpr uint32_t kReadMaskAll = 0xFF000000u, kWriteMaskAll = 0xFFFFu;
// The stencil word for drawing inside a mask, with the reference left at 0: full read mask,
// compare equal (2 << 1) and the enable bit, which makes the low byte 5. The operation field is 0,
// so such drawing uses none of the three mask operations.
constexpr uint32_t kEqualKeepFront = 0xFF000005u;
constexpr uint32_t kMaskReferenceWrap = 256;
// The scene a flat display opens: an orthographic view over the unit depth range.
constexpr float kFlatNear = 0.0f, kFlatFar = 1.0f;
// The pass a display hands the device as its pass context.
constexpr int32_t kDisplayPass = 1;

// The render core's element type of two signed 16-bit integers.
constexpr uint8_t kTypeShort2 = 9;

// One bit shared by all renderers in the process. Zero means that the pass is not registered yet,
// and Shutdown leaves the bit alone.
uint32_t g_worldPassMask = 0;

// One element of a vertex format at the next offset.
VertexDeclElement Element(const char* semantic, uint8_t type) {
  return {VertexDecl::SemanticId(semantic), VertexDeclElement::kAutoOffset, type, 0};
}

// Elements are packed in the order listed, because each takes the next offset, so reordering a
// list changes the vertex layout. The caller owns the result and frees it with VertexDecl::Free.
VertexDecl* MakeFormat(ScaleformRenderer::Format format) {
  const VertexDeclElement position2f = Element("Position", VertexDeclElement::kTypeTwoFloats);
  const VertexDeclElement position16 = Element("Position", kTypeShort2);
  const VertexDeclElement color1 = Element("Color1", VertexDeclElement::kTypeColor);
  const VertexDeclElement color2 = Element("Color2", VertexDeclElement::kTypeColor);
  switch (format) {
    case ScaleformRenderer::kFormatBitmap: {
      const VertexDeclElement e[] = {Element("Position", VertexDeclElement::kTypeThreeFloats), color1,
                                     Element("Texcoord1", VertexDeclElement::kTypeTwoFloats),
                                     Element("Texcoord2", VertexDeclElement::kTypeTwoFloats)};
      return VertexDecl::Create(e, 4, VertexDecl::kStrideFromElements);
    }
    case ScaleformRenderer::kFormat16: return VertexDecl::Create(&position16, 1, VertexDecl::kStrideFromElements);
    case ScaleformRenderer::kFormat16C: {
      const VertexDeclElement e[] = {position16, color1};
      return VertexDecl::Create(e, 2, VertexDecl::kStrideFromElements);
    }
    case ScaleformRenderer::kFormat16CF: {
      const VertexDeclElement e[] = {position16, color1, color2};
      return VertexDecl::Create(e, 3, VertexDecl::kStrideFromElements);
    }
    case ScaleformRenderer::kFormat32f: return VertexDecl::Create(&position2f, 1, VertexDecl::kStrideFromElements);
    case ScaleformRenderer::kFormat32fC: {
      const VertexDeclElement e[] = {position2f, color1};
      return VertexDecl::Create(e, 2, VertexDecl::kStrideFromElements);
    }
    case ScaleformRenderer::kFormat32fCF: {
      const VertexDeclElement e[] = {position2f, color1, color2};
      return VertexDecl::Create(e, 3, VertexDecl::kStrideFromElements);
    }
    case ScaleformRenderer::kFormatCount: break;
  }
  return nullptr;
}

// The kit's 2x3 matrix as a 4x4 of row vectors.
Matrix ToMatrix(const flashkit::Matrix2x3& k) {
  Matrix r;
  r.SetIdentity();
  r.m[0][0] = k.m[0][0];
  r.m[0][1] = k.m[1][0];
  r.m[1][0] = k.m[0][1];
  r.m[1][1] = k.m[1][1];
  r.m[3][0] = k.m[0][2];
  r.m[3][1] = k.m[1][2];
  return r;
}

// The product that applies `first`, then `second`.
Matrix Then(const Matrix& first, const Matrix& second) {
  Matrix r;
  MatrixMultiply(&r, second, first);
  return r;
}

}  // namespace

uint32_t ScaleformRenderer::WorldPassMask() { return g_worldPassMask; }

ScaleformRenderer::ScaleformRenderer() {
  worldTransform.SetIdentity();
  drawMatrix_.SetIdentity();
  view3D_.SetIdentity();
  projection3D_.SetIdentity();
  userViewProjection_.SetIdentity();
}

ScaleformRenderer::~ScaleformRenderer() { Shutdown(); }

// Attaching again first drops everything held for the previous device. A null device leaves the
// renderer detached, with no draw parameters, which the constant setters below test for.
void ScaleformRenderer::Attach(CommonRenderDevice* device, bool direct3D9) {
  Shutdown();
  if (device == nullptr) return;
  device_ = device;
  direct3D9_ = direct3D9;
  params_ = device->CreateDrawParams(false);
  params_->passMask = kScreenPassMask;
  Matrix identity;
  identity.SetIdentity();
  params_->SetMatrix(identity);
  for (uint32_t f = 0; f < kFormatCount; ++f) formats_[f] = MakeFormat(static_cast<Format>(f));
  // Registered once, by the first renderer to get a slot. Slot 3, for example, gives the mask 8. A
  // negative slot leaves the mask at 0, so the next Attach tries again.
  if (g_worldPassMask == 0) {
    const int32_t slot =
        device->RegisterPass(kWorldPassKind, device->GetPassOrder(kWorldPassAnchor) + kWorldPassOrderOffset, 0, 0);
    if (slot >= 0) g_worldPassMask = 1u << static_cast<uint32_t>(slot);
  }
}

// Runs from Attach and from the destructor, so it may run more than once; the pointers are cleared
// to keep a second run from releasing anything twice.
void ScaleformRenderer::Shutdown() {
  if (params_ != nullptr) {
    params_->Release();
    delete params_;
    params_ = nullptr;
  }
  for (VertexDecl*& format : formats_) {
    VertexDecl::Free(format);
    format = nullptr;
  }
  device_ = nullptr;
  renderTarget = renderTargetId = 0;
  materialCache_.clear();
}

bool ScaleformRenderer::GetRenderCaps(FlashRenderCaps* caps) const {
  *caps = {kCapBits, kCapBlendModes, kCapVertexFormats, 0};
  return true;
}

// The early return keeps the device manager from being asked when no render interface has been
// chosen.
bool ScaleformRenderer::StereoOn() const {
  if (direct3D9_ || GetRenderApiChoice() == kRenderApiChoiceNone) return false;
  const RenderDeviceSettings* settings = GetDeviceManager()->GetSettings();
  return settings != nullptr && settings->stereoEnabled;
}

ScaleformTexture* ScaleformRenderer::CreateTexture() { return new ScaleformTexture(this, 0, 0); }

void ScaleformRenderer::BeginDisplay(uint32_t, float x0, float x1, float y0, float y1) {
  currentTexture_ = nullptr;
  flashkit::Matrix2x3 viewport;
  // Maps movie coordinates to the -1 to 1 range with y turned over. With x from 0 to 1280 and y
  // from 0 to 720, the point (0, 0) becomes (-1, 1) and (1280, 720) becomes (1, -1).
  viewport.m[0][0] = 2.0f / (x1 - x0);
  viewport.m[1][1] = -2.0f / (y1 - y0);
  viewport.m[0][2] = -1.0f;
  viewport.m[1][2] = 1.0f;
  // The user matrix is baked in here, so a flat movie sees a later SetUserMatrix only at its next
  // display.
  viewportMatrix_ = viewport.Prepended(userMatrix_);
  SetWorld3D(nullptr);
  drawDepth_ = baseDepth_ = 0.0f;
  if (device_ == nullptr) return;
  // A world movie draws in the scene that is already current, and its base depth is the view-space
  // z of its world position. Without a current scene the depth stays 0.
  if (worldMode) {
    const IRenderScene* scene = device_->GetCurrentScene();
    if (scene != nullptr) {
      float point[4];
      TransformPointUnaligned(point, worldTransform.GetTranslation(), *scene->GetViewMatrix());
      baseDepth_ = point[2];
    }
  } else {
    BeginDeviceScene();
  }
  device_->SetPassContext(kDisplayPass, nullptr, 0, nullptr, 0, RenderPassContext::kNoIndex, 0);
}

// Also called in the middle of a display by BeginSubmitMask, to restart the scene with a stencil
// clear. A 3D movie gets no clear flags, whatever has been asked for.
void ScaleformRenderer::BeginDeviceScene() {
  FlashSceneBlock block;
  block.clearFlags = is3D ? 0 : flatClearFlags_;
  if (GetRenderApiChoice() != kRenderApiChoiceNone) {
    const SurroundViewport* region = GetDeviceManager()->GetSurroundViewport();
    // Confines the movie to the centre display of a surround setup. With three displays of 1920 in
    // a full width of 5760, the centre starts at 1920, so x becomes at least 1/3, the width
    // becomes 1/3 and the horizontal scale shrinks to a third. The zero tests also guard the
    // divisions.
    if (region != nullptr && region->centreDisplay != 0 && region->fullWidth != 0 && region->fullHeight != 0) {
      const float screenW = region->fullWidth, screenH = region->fullHeight;
      block.x = std::fmax(block.x, region->centreLeft / screenW);
      block.y = std::fmax(block.y, region->centreTop / screenH);
      block.width = region->centreWidth / screenW;
      block.height = region->centreHeight / screenH;
      block.scaleX *= block.width;
      block.scaleY *= block.height;
    }
  }
  sceneBlock_ = block;
  SceneViewDesc view{};
  int32_t width = 0, height = 0;
  device_->GetBackBufferSize(&width, &height);
  view.offsetX = block.x * static_cast<float>(width);
  view.offsetY = block.y * static_cast<float>(height);
  view.nearDistance = kFlatNear;
  view.farDistance = kFlatFar;
  view.aspect = 1.0f;
  view.orthoWidth = block.scaleX;
  view.orthoHeight = block.scaleY;
  view.camera.SetIdentity();
  view.passMask = kScreenPassMask;
  view.alpha = 1.0f;
  view.viewDeterminant = 1.0f;
  device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  if ((block.clearFlags & FlashSceneBlock::kClearStencil) != 0)
    device_->AddClear(FlashSceneBlock::kClearStencil, kScreenPassMask, drawDepth_ + 1.0f, Vector4{}, 1.0f, 0);
}

void ScaleformRenderer::EndDisplay() {
  maskReference_ = 0;
  SetWorld3D(nullptr);
  // In world mode the scene belongs to someone else and must stay open.
  if (device_ != nullptr && !worldMode && device_->IsInScene()) device_->EndScene();
}

void ScaleformRenderer::SetUserMatrix(const flashkit::Matrix2x3& matrix) {
  userMatrix_ = matrix;
  dirty3D_ = true;
}

// The mode in force is saved on every push, even when it does not change, so that pushes and pops
// pair up. Modes up to kBlendLayer do not replace the current one: a layer pushed inside a
// multiply still draws as multiply.
void ScaleformRenderer::PushBlendMode(uint32_t mode) {
  blendStack_.push_back(blendMode_);
  if (mode > flashkit::kBlendLayer && mode != blendMode_) blendMode_ = mode;
}

void ScaleformRenderer::PopBlendMode() {
  if (blendStack_.empty()) return;
  blendMode_ = flashkit::kBlendNone;
  // Searches down from the top for the nearest saved mode above kBlendLayer. With none and
  // multiply saved, the first pop restores multiply; the second finds only none and leaves
  // kBlendNone. The entry is removed after the search because the top one is itself the mode to
  // return to.
  for (size_t i = blendStack_.size(); i-- > 0;) {
    if (blendStack_[i] > flashkit::kBlendLayer) {
      blendMode_ = blendStack_[i];
      break;
    }
  }
  blendStack_.pop_back();
}

void ScaleformRenderer::SetPerspective3D(const Matrix& projection) {
  // The combined 3D matrix is rebuilt only when this flag is set, so every setter of one of its
  // inputs has to raise it.
  projection3D_ = projection;
  dirty3D_ = true;
}

void ScaleformRenderer::SetView3D(const Matrix& view) {
  view3D_ = view;
  dirty3D_ = true;
}

void ScaleformRenderer::SetStereoParams(const float params[5]) {
  for (int i = 0; i < 5; ++i) stereo_[i] = params[i];
  // When no width is given, it is worked out from a diagonal in inches and a width-to-height
  // ratio. A diagonal of 50 at 4:3 gives 50 / 1.25 = 40 inches, or 101.6 cm. A ratio of 0 is left
  // out because it would divide by zero.
  if (stereo_[0] == 0.0f && stereo_[3] != 0.0f)
    stereo_[0] = stereo_[2] / std::sqrt(1.0f / (stereo_[3] * stereo_[3]) + 1.0f) * kCentimetresPerInch;
}

// Only the pointer is kept, so the vertices must stay in place until they have been drawn. The
// same holds for the indices below.
void ScaleformRenderer::SetVertexData(const void* vertices, uint32_t count, uint32_t format) {
  vertices_ = vertices;
  vertexCount_ = count;
  vertexFormat_ = format;
  switch (format) {
    case flashkit::kVertexNone: vertexStride_ = 0; break;
    case flashkit::kVertexXY16iC32: vertexStride_ = 8; break;
    case flashkit::kVertexXY16iCF32: vertexStride_ = 12; break;
    default: vertexStride_ = 4; break;
  }
}

void ScaleformRenderer::SetIndexData(const void* indices, uint32_t count, uint32_t format) {
  indices_ = indices;
  indexCount_ = count;
  indexSize_ = format == flashkit::kIndex16 ? 2 : (format == flashkit::kIndex32 ? 4 : 0);
}

// Copies the colour transform as it stands now, so changing it later does not affect a style
// already set. The add terms are on a 0 to 255 scale, so the style counts as additive once a
// channel adds more than one step.
void ScaleformRenderer::TakeStyle(FlashStyle* style, uint32_t mode) {
  style->mode = mode;
  style->colorTransform = colorTransform_;
  style->additive = false;
  for (const auto& channel : colorTransform_.m)
    if (channel[flashkit::ColorTransform::kAdd] > 1.0f) style->additive = true;
}

void ScaleformRenderer::LineStyleDisable() { TakeStyle(&lineStyle_, FlashStyle::kNone); }

void ScaleformRenderer::LineStyleColor(uint32_t color) {
  TakeStyle(&lineStyle_, FlashStyle::kSolid);
  lineStyle_.color = colorTransform_.Apply(color);
}

void ScaleformRenderer::FillStyleDisable() { TakeStyle(&fillStyle_, FlashStyle::kNone); }

void ScaleformRenderer::FillStyleColor(uint32_t color) {
  TakeStyle(&fillStyle_, FlashStyle::kSolid);
  // The colour is transformed here, on the processor, which is why ApplyStyle gives solid fills a
  // default transform: passing the real one as well would apply it twice.
  fillStyle_.color = colorTransform_.Apply(color);
}

void ScaleformRenderer::FillStyleBitmap(const flashkit::FillTexture& fill) {
  TakeStyle(&fillStyle_, FlashStyle::kBitmap);
  fillStyle_.fills[0] = fill;
  fillStyle_.fills[1] = {};
}

void ScaleformRenderer::FillStyleGouraud(uint32_t type, const flashkit::FillTexture* fill0,
                                         const flashkit::FillTexture* fill1, const flashkit::FillTexture*) {
  TakeStyle(&fillStyle_, FlashStyle::kGouraud);
  fillStyle_.gouraudType = type;
  fillStyle_.fills[0] = {};
  fillStyle_.fills[1] = {};
  if (fill0 == nullptr && fill1 == nullptr) return;
  // The first slot is filled whenever either texture is given. With only the second one present,
  // both slots hold it.
  fillStyle_.fills[0] = fill0 != nullptr ? *fill0 : *fill1;
  if (fill1 != nullptr) fillStyle_.fills[1] = *fill1;
}

void ScaleformRenderer::ApplyColor(uint32_t argb) {
  Vector4 c{((argb >> 16) & 0xFFu) * kColorScale, ((argb >> 8) & 0xFFu) * kColorScale, (argb & 0xFFu) * kColorScale,
            ((argb >> 24) & 0xFFu) * kColorScale};
  // Fades the colour towards white by its alpha, since white leaves the target unchanged under
  // these modes. A channel of 0.2 at alpha 0.5 becomes (0.2 - 1) * 0.5 + 1 = 0.6, and at alpha 0
  // it becomes 1.
  if (blendMode_ == flashkit::kBlendMultiply || blendMode_ == flashkit::kBlendDarken) {
    c.x = (c.x - 1.0f) * c.w + 1.0f;
    c.y = (c.y - 1.0f) * c.w + 1.0f;
    c.z = (c.z - 1.0f) * c.w + 1.0f;
  }
  // Shapes drawn as a mask get the smallest non-zero alpha. This has to follow the fade above,
  // which needs the colour's own alpha.
  if (submittingMask_) c.w = kColorScale;
  currentColor_ = c;
  if (params_ != nullptr) params_->SetVector(kConstColor, c);
}

void ScaleformRenderer::SetColorTransformConstants(const flashkit::ColorTransform& t) {
  if (params_ == nullptr) return;
  using CT = flashkit::ColorTransform;
  params_->SetVector(kConstMultiply, Vector4{t.m[0][CT::kMult], t.m[1][CT::kMult], t.m[2][CT::kMult], t.m[3][CT::kMult]});
  // Add terms are scaled from 0-255 down to the 0-1 range of shader colours, while multipliers are
  // already factors.
  params_->SetVector(kConstAdd, Vector4{t.m[0][CT::kAdd] * kColorScale, t.m[1][CT::kAdd] * kColorScale,
                                        t.m[2][CT::kAdd] * kColorScale, t.m[3][CT::kAdd] * kColorScale});
}

void ScaleformRenderer::ApplyTextureFill(const flashkit::FillTexture& fill) {
  if (fill.texture == nullptr) {
    currentTexture_ = nullptr;
    return;
  }
  // The cast relies on every texture in a fill being a ScaleformTexture, the type CreateTexture
  // hands out.
  currentTexture_ = static_cast<const ScaleformTexture*>(fill.texture)->GetEngineTexture();
  if (params_ == nullptr) return;
  const auto& m = fill.textureMatrix.m;
  // Each row is laid out for a dot product with (x, y, z, 1): z is ignored and the translation
  // sits in the last component.
  params_->SetVector(kConstTextureRow0, Vector4{m[0][0], m[0][1], 0.0f, m[0][2]});
  params_->SetVector(kConstTextureRow1, Vector4{m[1][0], m[1][1], 0.0f, m[1][2]});
}

void ScaleformRenderer::ApplyStyle(const FlashStyle& style) {
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  switch (style.mode) {
    case FlashStyle::kSolid:
      ApplyColor(style.color);
      SetColorTransformConstants(flashkit::ColorTransform{});
      break;
    case FlashStyle::kBitmap:
      ApplyColor(kWhite);
      if (style.fills[0].texture != nullptr) {
        SetColorTransformConstants(style.colorTransform);
        ApplyTextureFill(style.fills[0]);
      }
      break;
    case FlashStyle::kGouraud:
      ApplyColor(kWhite);
      SetColorTransformConstants(style.colorTransform);
      break;
    default: break;
  }
}

// Builds one of three products. Flat: shape, then viewport. 3D: shape, optional 3D transform, then
// user, view and projection matrices. World: shape, optional 3D transform, the kit's view, then
// the scene's view projection; the user matrix and the kit's projection play no part there.
void ScaleformRenderer::ApplyMatrix(const flashkit::Matrix2x3& matrix) {
  Matrix shape = ToMatrix(matrix);
  if (!is3D && !worldMode) {
    drawMatrix_ = Then(shape, ToMatrix(viewportMatrix_));
  } else {
    if (world3D_ != nullptr) shape = Then(shape, *world3D_);
    const IRenderScene* scene = device_ != nullptr ? device_->GetCurrentScene() : nullptr;
    if (worldMode) {
      const Matrix viewProjection = scene != nullptr ? Then(view3D_, *scene->GetViewProjectionMatrix()) : view3D_;
      // Clears the position that BeginDisplay reads its base depth from, so it has to be set again
      // before the next world display.
      worldTransform.SetIdentity();
      drawMatrix_ = Then(shape, viewProjection);
    } else {
      if (dirty3D_) {
        userViewProjection_ = Then(Then(ToMatrix(userMatrix_), view3D_), projection3D_);
        dirty3D_ = false;
      }
      drawMatrix_ = Then(shape, userViewProjection_);
    }
  }
  if (!worldMode) {
    // Added after the viewport scaling, so for a flat movie the offsets are in units of the -1 to
    // 1 range: 1 moves it by half the width or height.
    drawMatrix_.m[3][0] += screenOffsetX;
    drawMatrix_.m[3][1] += screenOffsetY;
  }
}

// World movies use masks only in the main menu state. The three mask calls all ask this, so that a
// mask is either begun, ended and disabled or left out altogether.
bool ScaleformRenderer::WorldMasksApply() const { return !worldMode || GetFlashUiHooks().InMainMenuState(); }

void ScaleformRenderer::BeginSubmitMask(uint32_t mode) {
  if (!WorldMasksApply()) return;
  submittingMask_ = true;
  ++totals_.maskLevels;
  uint32_t reference = 0, operation = kOpReplace, compare = kCompareAlways;
  switch (mode) {
    case flashkit::kMaskClear:
      // In this mode each mask writes its own reference value over whatever the stencil holds, so
      // the scene need not be restarted. Otherwise the scene is closed and reopened to clear the
      // stencil, and the mask writes 1.
      if (maskMode == 1) {
        reference = maskReference_;
      } else {
        if (!worldMode && device_ != nullptr) {
          if (device_->IsInScene()) device_->EndScene();
          flatClearFlags_ = FlashSceneBlock::kClearStencil;
          BeginDeviceScene();
        }
        maskLevel_ = 1;
        reference = 1;
      }
      break;
    case flashkit::kMaskIncrement:
      // A nested mask raises only the pixels that already hold the outer level. From level 1 it
      // tests for 1 and writes 2, and the level becomes 2. Decrement undoes this: it tests for 2,
      // writes 1 and returns to level 1.
      reference = maskLevel_++;
      operation = kOpIncrement;
      compare = kCompareEqual;
      break;
    case flashkit::kMaskDecrement:
      reference = maskLevel_--;
      operation = kOpDecrement;
      compare = kCompareEqual;
      break;
    default: return;  // the kit hands no other mode
  }
  // The reference goes in bits 16 to 23, the operation from bit 4, the compare from bit 1 and the
  // enable in bit 0. An increment at reference 1 gives 0xFF010035.
  stencil_.front = (reference << 16) | (operation << 4) | (compare << 1) | kStencilEnable | kReadMaskAll;
  stencil_.back = kStencilDisabled.back;
  stencil_.mask = kWriteMaskAll;
}

// Switches from writing the mask to drawing inside it: later shapes pass only where the stencil
// equals the finished level.
void ScaleformRenderer::EndSubmitMask() {
  if (!WorldMasksApply()) return;
  submittingMask_ = false;
  uint32_t reference = maskLevel_;
  if (maskMode == 1) {
    reference = maskReference_;
    // Moves on so that the next mask has a different reference; after 255 it returns to 0, as the
    // field holds 8 bits.
    maskReference_ = (maskReference_ + 1) % kMaskReferenceWrap;
  }
  stencil_.front = ((reference & 0xFFu) << 16) | kEqualKeepFront;
  stencil_.mask = kWriteMaskAll;
}

void ScaleformRenderer::DisableMask() {
  if (!WorldMasksApply()) return;
  stencil_.front = kStencilDisabled.front;
  stencil_.mask = kWriteMaskAll;
  maskLevel_ = 0;
}

}  // namespace zyn
