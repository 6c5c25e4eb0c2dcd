#pragma once
// The renderer movies are drawn through: it turns the kit's shapes, lines, bitmap lists,
// masks, blend modes and colour transforms into draws of the render device, with one
// persistent draw block, seven vertex formats and the materials of the loaded movie's
// material table. Flat movies go into a scene of their own; movies placed in the world are
// drawn into the current scene with depth values of their own. One renderer serves every
// movie: each movie instance writes the per-display settings below before its view displays.
//
//   renderer.Attach(device, direct3D9);          // device objects and the world pass
//   renderer.BeginDisplay(0, 0.0f, 1280.0f, 0.0f, 720.0f);
//   renderer.FillStyleColor(0xFFFF0000);
//   renderer.SetVertexData(vertices, count, flashkit::kVertexXY16i);
//   renderer.SetIndexData(indices, indexCount, flashkit::kIndex16);
//   renderer.DrawIndexedTriList(0, 0, count, 0, triangles);
//   renderer.EndDisplay();
//   renderer.Shutdown();                         // before the device goes
//
// Without an attached device every operation keeps its state and draws nothing.

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/ui/flash/ScaleformMovieDesc.h"
#include "platform/flash/RenderTypes.h"

namespace zyn {

class CommonRenderDevice;
class DrawParams;
class Material;
class RenderTexture;
class ScaleformTexture;
class VertexDecl;

/// The device's stencil record: front and back words (bit 0 enable, bits 1-3 compare, 4-7
/// pass, 8-11 depth-fail, 12-15 fail operation, 16-23 reference, 24-31 read mask) and the
/// mask word whose low byte is the write mask.
struct FlashStencilState {
  uint32_t front;
  uint32_t back;
  uint32_t mask;
  uint32_t spare;
};

/// A fill or line style as the kit set it last.
struct FlashStyle {
  static constexpr uint32_t kNone = 0, kSolid = 1, kBitmap = 2, kGouraud = 3;
  uint32_t mode = kNone;
  uint32_t color = 0;         ///< 0xAARRGGBB, through the colour transform
  uint32_t gouraudType = 0;
  flashkit::FillTexture fills[2];
  flashkit::ColorTransform colorTransform;
  bool additive = false;      ///< one of the transform's add terms is above 1
};

/// The part of a view's parameters a display fits to the device manager's display region:
/// the viewport rectangle (fractions of the screen), the projection-scale pair and the
/// clear flags (16 = stencil clear).
struct FlashSceneBlock {
  static constexpr uint32_t kClearStencil = 16;
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
  float scaleX = 2.0f, scaleY = 2.0f;
  uint32_t clearFlags = 0;
};

/// What the renderer handed the device since it was made.
struct FlashRenderTotals {
  uint64_t draws = 0;          ///< triangle-list device draws
  uint64_t triangles = 0;
  uint64_t vertices = 0;       ///< triangle-list and bitmap vertices
  uint64_t bitmapBatches = 0;
  uint64_t lineDraws = 0;
  uint64_t refusedDraws = 0;   ///< triangle lists of 32-bit indices, which the device cannot take
  uint64_t maskLevels = 0;     ///< masks submitted
  uint64_t texturesMade = 0;   ///< engine textures made for the kit's textures
  uint64_t imagesLoaded = 0;   ///< images of engine textures handed to movies
};

/// What the renderer reports to the kit.
struct FlashRenderCaps {
  uint32_t capBits;
  uint32_t blendModes;
  uint32_t vertexFormats;
  uint32_t maxTextureSize;
};

class ScaleformRenderer {
 public:
  /// The pass mask of every draw outside the world pass.
  static constexpr uint32_t kScreenPassMask = 0xBEBB;
  /// Draw flags: screen triangles and lines, the same in the world's own pass, bitmaps.
  static constexpr uint32_t kFlagsTriangles = 0x1442;
  static constexpr uint32_t kFlagsWorldTriangles = 0x1042;
  static constexpr uint32_t kFlagsBitmaps = 0x1440;
  static constexpr uint32_t kFlagsWorldBitmaps = 0x1040;
  /// The most triangles one device draw of the kit's own arrays takes.
  static constexpr uint32_t kMaxTrianglesPerDraw = 16384;
  /// Bitmaps per batch, six vertices each.
  static constexpr uint32_t kBitmapsPerBatch = 192;
  static constexpr uint32_t kVerticesPerBitmap = 6;
  /// Material keys: solid and Gouraud fills, textured fills, bitmaps.
  static constexpr uint32_t kMaterialSolid = 0, kMaterialTextured = 1, kMaterialBitmap = 2;
  /// Shader constants written into the draw block.
  static constexpr uint32_t kConstTextureRow0 = 0, kConstTextureRow1 = 1, kConstColor = 2, kConstMultiply = 3,
                            kConstAdd = 4;
  /// The vertex formats the renderer builds (index into its table).
  enum Format : uint32_t { kFormatBitmap = 0, kFormat16 = 1, kFormat16C = 2, kFormat16CF = 3, kFormat32f = 4,
                           kFormat32fC = 5, kFormat32fCF = 6, kFormatCount = 7 };
  /// The disabled stencil state and the world movies' stencil state.
  static constexpr FlashStencilState kStencilDisabled = {0xFF00000Eu, 0xFF00000Eu, 0xFFFFu, 0u};
  static constexpr FlashStencilState kStencilWorld = {0x8080000Bu, 0xFF00000Eu, 0xFF80u, 0x80u};

  ScaleformRenderer();
  ~ScaleformRenderer();
  ScaleformRenderer(const ScaleformRenderer&) = delete;
  ScaleformRenderer& operator=(const ScaleformRenderer&) = delete;

  /// Makes the draw block and the vertex formats on the device (the first renderer of the
  /// process also registers the world pass); `direct3D9` chooses the Direct3D 9 forms.
  void Attach(CommonRenderDevice* device, bool direct3D9);
  /// Frees the device objects; the renderer then draws nothing until attached again.
  void Shutdown();
  bool IsAttached() const { return device_ != nullptr; }
  CommonRenderDevice* GetDevice() const { return device_; }
  bool IsDirect3D9() const { return direct3D9_; }
  /// A new kit texture of this renderer: 512 x 512, no engine texture yet (one reference,
  /// the caller's).
  ScaleformTexture* CreateTexture();

  /// Capability bits 0x104, blend modes 0x1A, vertex formats 0x30B, no texture size limit.
  bool GetRenderCaps(FlashRenderCaps* caps) const;

  /// Opens a display of the stage rectangle x0..x1, y0..y1; the background and the kit's
  /// viewport are not used.
  void BeginDisplay(uint32_t background, float x0, float x1, float y0, float y1);
  void EndDisplay();

  void SetMatrix(const flashkit::Matrix2x3& matrix) { shapeMatrix_ = matrix; }
  void SetUserMatrix(const flashkit::Matrix2x3& matrix);
  void SetCxform(const flashkit::ColorTransform& transform) { colorTransform_ = transform; }
  void PushBlendMode(uint32_t mode);
  void PopBlendMode();
  void SetPerspective3D(const Matrix& projection);
  void SetView3D(const Matrix& view);
  /// The kit's world matrix for the next shapes, or null for none; kept, not copied.
  void SetWorld3D(const Matrix* world) { world3D_ = world; }
  /// Display width (cm), a second value, diagonal (inches), aspect, a fifth value; a width
  /// of 0 is computed from the diagonal and the aspect.
  void SetStereoParams(const float params[5]);
  void SetStereoDepth(float value) { depth = value; }

  void SetVertexData(const void* vertices, uint32_t count, uint32_t format);
  void SetIndexData(const void* indices, uint32_t count, uint32_t format);
  void DrawIndexedTriList(uint32_t baseVertex, uint32_t minVertex, uint32_t vertexCount, uint32_t startIndex,
                          uint32_t triangleCount);
  void DrawLineStrip(uint32_t baseVertex, uint32_t lineCount);
  void DrawBitmaps(const flashkit::BitmapDesc* list, uint32_t listSize, uint32_t start, uint32_t count,
                   const flashkit::Texture* texture, const flashkit::Matrix2x3& matrix);

  void LineStyleDisable();
  void LineStyleColor(uint32_t color);
  void FillStyleDisable();
  void FillStyleColor(uint32_t color);
  void FillStyleBitmap(const flashkit::FillTexture& fill);
  void FillStyleGouraud(uint32_t type, const flashkit::FillTexture* fill0, const flashkit::FillTexture* fill1,
                        const flashkit::FillTexture* fill2);

  void BeginSubmitMask(uint32_t mode);
  void EndSubmitMask();
  void DisableMask();

  /// The movie's placement in the world (world mode), applied after the draw matrix.
  void SetWorldPlacement(const Matrix& placement) { worldTransform = placement; }

  // What the draws are made with, for the movie instances and the tests.
  uint32_t GetBlendMode() const { return blendMode_; }
  const Vector4& GetCurrentColor() const { return currentColor_; }
  const Matrix& GetDrawMatrix() const { return drawMatrix_; }
  const FlashStencilState& GetStencil() const { return stencil_; }
  /// The stencil record of the last draw (the world record replaces the mask's in world
  /// movies with the world stencil flag).
  const FlashStencilState& GetDrawStencil() const { return activeStencil_; }
  const FlashRenderTotals& GetTotals() const { return totals_; }
  void CountTextureMade() { ++totals_.texturesMade; }
  void CountImageLoaded() { ++totals_.imagesLoaded; }
  uint32_t GetMaskLevel() const { return maskLevel_; }
  uint32_t GetMaskReference() const { return maskReference_; }
  const FlashStyle& GetFillStyle() const { return fillStyle_; }
  const float* GetStereoParams() const { return stereo_; }
  const VertexDecl* GetVertexFormat(Format format) const { return formats_[format]; }
  /// The scene block of the last display begun (the flat or the 3D block, fitted).
  const FlashSceneBlock& GetSceneBlock() const { return sceneBlock_; }
  DrawParams* GetDrawParams() const { return params_; }
  /// The world pass's bit, 0 before the first attach.
  static uint32_t WorldPassMask();

  // Per-display settings, written by the movie instance before its view displays.
  uint32_t maskMode = 0;  ///< 1 = counter mode
  bool is3D = false;
  bool worldStencil = false;
  bool worldPass = false;
  bool worldMode = false;
  float screenOffsetX = 0.0f, screenOffsetY = 0.0f;
  uint32_t renderTarget = 0, renderTargetId = 0;
  float depth = 3.4028235e38f;  ///< the stereo depth value
  bool placedInWorld = false;   ///< a 3D movie: drawn with the world transform below
  Matrix worldTransform{};      ///< the world placement
  const ScaleformMaterialTable* materialTable = nullptr;
  uint32_t displays = 0;        ///< views displayed through these settings

 private:
  struct CachedMaterial {
    uint32_t key;
    uint32_t blendMode;
    Material* material;
  };

  void ApplyColor(uint32_t argb);
  void ApplyMatrix(const flashkit::Matrix2x3& matrix);
  void ApplyTextureFill(const flashkit::FillTexture& fill);
  void ApplyStyle(const FlashStyle& style);
  void SetColorTransformConstants(const flashkit::ColorTransform& transform);
  void TakeStyle(FlashStyle* style, uint32_t mode);
  Material* SelectMaterial(uint32_t key);
  /// The depth value of the next draw (draw depth falls by 1 after each).
  float NextDepth();
  /// Sets flags, matrix, material, stencil and pass mask on the draw block for a draw.
  void PrepareDraw(uint32_t flags, uint32_t worldFlags, Material* material);
  Matrix PlacedDrawMatrix() const;
  /// Direct3D 11 with the stereo setting on: draws carry the stereo depth value.
  bool StereoOn() const;
  bool WorldMasksApply() const;
  void BeginDeviceScene();

  CommonRenderDevice* device_ = nullptr;
  bool direct3D9_ = false;
  DrawParams* params_ = nullptr;
  VertexDecl* formats_[kFormatCount] = {};
  float stereo_[5] = {};
  const void* vertices_ = nullptr;
  const void* indices_ = nullptr;
  uint32_t vertexStride_ = 0, vertexCount_ = 0, indexCount_ = 0, vertexFormat_ = 0, indexSize_ = 0;
  flashkit::Matrix2x3 userMatrix_, viewportMatrix_, shapeMatrix_;
  flashkit::ColorTransform colorTransform_;
  Vector4 currentColor_{1.0f, 1.0f, 1.0f, 1.0f};
  Matrix drawMatrix_{};
  FlashStencilState stencil_ = kStencilDisabled;
  FlashStencilState activeStencil_ = kStencilDisabled;
  FlashRenderTotals totals_;
  uint32_t maskLevel_ = 0;
  uint32_t maskReference_ = 0;
  RenderTexture* currentTexture_ = nullptr;
  FlashStyle fillStyle_, lineStyle_;
  bool submittingMask_ = false;
  float drawDepth_ = 0.0f, baseDepth_ = 0.0f;
  uint32_t blendMode_ = flashkit::kBlendNone;
  std::vector<uint32_t> blendStack_;
  Matrix view3D_{}, projection3D_{}, userViewProjection_{};
  const Matrix* world3D_ = nullptr;
  bool dirty3D_ = true;
  uint32_t flatClearFlags_ = 0;
  std::vector<CachedMaterial> materialCache_;
  FlashSceneBlock sceneBlock_;
};

}  // namespace zyn
