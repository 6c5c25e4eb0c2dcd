// The renderer's draws: triangle lists, line strips and bitmap lists, with the material
// lookup and the draw block's per-draw fields.

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/RenderColor.h"
#include "game/ui/flash/ScaleformRenderer.h"
#include "game/ui/flash/ScaleformTexture.h"

namespace zyn {
namespace {

// In world mode one depth step is a hundredth of a unit, so consecutive draws of a movie stay
// close to baseDepth_.
constexpr float kWorldDepthScale = 0.01f;
constexpr uint32_t kIndicesPerTriangle = 3;
constexpr uint32_t kSourcePositionBytes = 4;  // two 16-bit integers
constexpr uint32_t kFloatPositionBytes = 8;   // two floats
constexpr uint32_t kExtraWordBytes = 4;

// The blend kind of the material table that serves a blend mode; -1 for none.
int32_t BlendKindOf(uint32_t blendMode) {
  switch (blendMode) {
    case flashkit::kBlendNone: return 0;
    case flashkit::kBlendAdd: return 1;
    case flashkit::kBlendSubtract: return 2;
    case flashkit::kBlendMultiply: return 3;
    default: return -1;
  }
}

// One vertex of a bitmap quad (vertex format 0).
struct FlashBitmapVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
  float u2, v2;  // not written
};
// The quads go to the device as raw bytes described by formats_[kFormatBitmap], so the fields and
// that format must change together.
static_assert(sizeof(FlashBitmapVertex) == 32);

// One end of a line (16 bytes, two a line).
struct FlashLinePoint {
  float x, y, z;
  uint32_t color;
};
// DrawLines receives no vertex format, so this 16-byte layout is a fixed agreement with the
// device.
static_assert(sizeof(FlashLinePoint) == 16);

}  // namespace

// Looks in the cache first and scans the movie's material table on a miss. A hit does not consult
// materialTable, so cached entries only hold for the table they came from. The result is null for
// a blend mode without a kind, a missing table, no matching entry or an entry without a material;
// none of these is cached.
Material* ScaleformRenderer::SelectMaterial(uint32_t key) {
  for (const CachedMaterial& cached : materialCache_)
    if (cached.key == key && cached.blendMode == blendMode_) return cached.material;
  const int32_t kind = BlendKindOf(blendMode_);
  if (kind < 0 || materialTable == nullptr) return nullptr;
  const ScaleformMaterialEntry* entries = materialTable->entries.Get();
  for (uint16_t i = 0; i < materialTable->count; ++i) {
    const ScaleformMaterialEntry& entry = entries[i];
    if (entry.key != key || entry.blendKind != static_cast<uint32_t>(kind)) continue;
    Material* material = static_cast<Material*>(const_cast<void*>(entry.material.Get()));
    if (material == nullptr) return nullptr;
    bool replaced = false;
    // The cache keeps one entry per key. If key 1 is cached for kBlendNone and is then wanted for
    // kBlendAdd, its entry is overwritten, and going back to kBlendNone scans the table again.
    for (CachedMaterial& cached : materialCache_) {
      if (cached.key != key) continue;
      cached = {key, blendMode_, material};
      replaced = true;
    }
    if (!replaced) materialCache_.push_back({key, blendMode_, material});
    return material;
  }
  return nullptr;
}

// Each call uses up one depth step, so a draw must call it once and reuse the value. With
// drawDepth_ at 3, flat movies get 3 and then 2; in world mode with baseDepth_ 5 they get 5.03 and
// then 5.02.
float ScaleformRenderer::NextDepth() {
  const float value = worldMode ? baseDepth_ + kWorldDepthScale * drawDepth_ : drawDepth_;
  drawDepth_ -= 1.0f;
  return value;
}

Matrix ScaleformRenderer::PlacedDrawMatrix() const {
  if (!worldMode) return drawMatrix_;
  Matrix placed;
  MatrixMultiply(&placed, worldTransform, drawMatrix_);
  return placed;
}

// Copies currentTexture_ and drawMatrix_ into the shared draw block, so both must be set
// beforehand. A world movie with worldStencil or worldPass keeps the ordinary flags but goes to
// the world pass; a world movie with neither takes worldFlags and stays under the screen pass
// mask.
void ScaleformRenderer::PrepareDraw(uint32_t flags, uint32_t worldFlags, Material* material) {
  const bool ownPass = worldMode && (worldStencil || worldPass);
  // The world record only replaces the mask's for this draw; stencil_ itself is left alone, so the
  // mask state is still there for later draws.
  activeStencil_ = worldMode && worldStencil ? kStencilWorld : stencil_;
  params_->SetStencilState(StencilState{{activeStencil_.front, activeStencil_.back, activeStencil_.mask}});
  if (StereoOn()) params_->SetDrawValue(depth);
  params_->SetTexture(0, currentTexture_);
  params_->SetFlags(worldMode && !ownPass ? worldFlags : flags);
  params_->SetMatrix(PlacedDrawMatrix());
  params_->SetMaterial(material);
  params_->passMask = ownPass ? WorldPassMask() : kScreenPassMask;
}

void ScaleformRenderer::DrawIndexedTriList(uint32_t baseVertex, uint32_t minVertex, uint32_t vertexCount,
                                           uint32_t startIndex, uint32_t triangleCount) {
  // Style and matrix are applied before the early return, so the renderer's state follows the call
  // even when nothing can be drawn. Each exit after this clears currentTexture_, so no texture
  // carries over to the next draw.
  ApplyStyle(fillStyle_);
  ApplyMatrix(shapeMatrix_);
  if (device_ == nullptr || vertices_ == nullptr || indices_ == nullptr || triangleCount == 0) {
    currentTexture_ = nullptr;
    return;
  }
  uint32_t extraWords = 0;
  const VertexDecl* format = nullptr;
  if (direct3D9_) {
    format = formats_[vertexFormat_ == flashkit::kVertexXY16iC32    ? kFormat16C
                      : vertexFormat_ == flashkit::kVertexXY16iCF32 ? kFormat16CF
                                                                    : kFormat16];
  } else if (vertexFormat_ == flashkit::kVertexXY16i || vertexFormat_ == flashkit::kVertexXY32f) {
    format = formats_[kFormat32f];
  } else if (vertexFormat_ == flashkit::kVertexXY16iC32) {
    format = formats_[kFormat32fC];
    extraWords = 1;
  } else if (vertexFormat_ == flashkit::kVertexXY16iCF32) {
    format = formats_[kFormat32fCF];
    extraWords = 2;
  }
  const uint8_t* vertices = static_cast<const uint8_t*>(vertices_) + size_t{baseVertex} * vertexStride_;
  // The device takes 16-bit indices only; a 32-bit index list is not drawn.
  if (indexSize_ != sizeof(uint16_t)) {
    // Refusing before NextDepth means the refused list does not use up a depth step.
    ++totals_.refusedDraws;
    currentTexture_ = nullptr;
    return;
  }
  const uint16_t* indices = static_cast<const uint16_t*>(indices_) + startIndex;
  // Gouraud fills share the solid material; bitmap fills, and a disabled fill style as well, take
  // the textured one.
  Material* material = SelectMaterial(fillStyle_.mode == FlashStyle::kSolid || fillStyle_.mode == FlashStyle::kGouraud
                                          ? kMaterialSolid
                                          : kMaterialTextured);
  const float depthValue = NextDepth();
  PrepareDraw(kFlagsTriangles, kFlagsWorldTriangles, material);
  // Indices name vertices from the base up to the highest one the list uses.
  const uint32_t reach = minVertex + vertexCount;
  // Outside Direct3D 9 the 16-bit positions are widened to floats in a temporary copy, with the
  // extra words copied unchanged: one extra word turns 8 source bytes into 12. Indices are not
  // rebased, so minVertex 10 with vertexCount 20 converts all 30 vertices from the base up.
  if (!direct3D9_ && vertexFormat_ != flashkit::kVertexXY32f) {
    const uint32_t sourceStride = kSourcePositionBytes + kExtraWordBytes * extraWords;
    const uint32_t stride = kFloatPositionBytes + kExtraWordBytes * extraWords;
    std::vector<uint8_t> converted(size_t{reach} * stride);
    for (uint32_t v = 0; v < reach; ++v) {
      const uint8_t* source = vertices + size_t{v} * sourceStride;
      uint8_t* target = converted.data() + size_t{v} * stride;
      int16_t xy[2];
      std::memcpy(xy, source, sizeof(xy));
      const float position[2] = {static_cast<float>(xy[0]), static_cast<float>(xy[1])};
      std::memcpy(target, position, sizeof(position));
      std::memcpy(target + kFloatPositionBytes, source + kSourcePositionBytes, kExtraWordBytes * extraWords);
    }
    // A converted list goes out as one draw whatever its triangle count. The copy is freed at the
    // end of this branch, so the device must have finished with it on return.
    device_->DrawVertices(params_, converted.data(), format, reach, indices, triangleCount, depthValue);
    ++totals_.draws;
    totals_.triangles += triangleCount;
    totals_.vertices += reach;
  } else {
    // 40000 triangles become draws of 16384, 16384 and 7232, starting at index offsets 0, 49152
    // and 98304. They share one depth value, so the pieces stay at the same depth.
    for (uint32_t done = 0; done < triangleCount; done += kMaxTrianglesPerDraw) {
      const uint32_t chunk = std::min(kMaxTrianglesPerDraw, triangleCount - done);
      device_->DrawVertices(params_, vertices, format, reach, indices + size_t{done} * kIndicesPerTriangle, chunk,
                            depthValue);
      ++totals_.draws;
      totals_.triangles += chunk;
    }
    totals_.vertices += reach;
  }
  currentTexture_ = nullptr;
}

void ScaleformRenderer::DrawLineStrip(uint32_t baseVertex, uint32_t lineCount) {
  if (lineCount == 0) return;
  ApplyStyle(lineStyle_);
  ApplyMatrix(shapeMatrix_);
  if (device_ == nullptr || vertices_ == nullptr) return;
  // Line vertices are read as tightly packed 16-bit pairs without consulting vertexStride_, and
  // lineCount + 1 of them must follow baseVertex.
  const uint8_t* source = static_cast<const uint8_t*>(vertices_) + size_t{kSourcePositionBytes} * baseVertex;
  const uint32_t color = PackColorARGB(currentColor_.x, currentColor_.y, currentColor_.z, currentColor_.w);
  std::vector<FlashLinePoint> points(size_t{lineCount} * 2);
  for (uint32_t i = 0; i <= lineCount; ++i) {
    int16_t xy[2];
    std::memcpy(xy, source + size_t{i} * kSourcePositionBytes, sizeof(xy));
    const FlashLinePoint point{static_cast<float>(xy[0]), static_cast<float>(xy[1]), 0.0f, color};
    // Inner points end one line and begin the next, so they are stored twice: with three lines,
    // point 1 fills slots 1 and 2, while points 0 and 3 fill only slots 0 and 5.
    if (i < lineCount) points[size_t{i} * 2] = point;
    if (i > 0) points[size_t{i} * 2 - 1] = point;
  }
  const float depthValue = NextDepth();
  // Lines bypass the draw block and PrepareDraw, so the flag rule is repeated here and must stay
  // in step with it.
  const bool ownPass = worldMode && (worldStencil || worldPass);
  const uint32_t flags = worldMode && !ownPass ? kFlagsWorldTriangles : kFlagsTriangles;
  const Matrix matrix = PlacedDrawMatrix();
  device_->DrawLines(&matrix, points.data(), lineCount, flags, depthValue);
  ++totals_.lineDraws;
}

void ScaleformRenderer::DrawBitmaps(const flashkit::BitmapDesc* list, uint32_t listSize, uint32_t start,
                                    uint32_t count, const flashkit::Texture* texture,
                                    const flashkit::Matrix2x3& matrix) {
  if (list == nullptr || texture == nullptr) return;
  SetColorTransformConstants(colorTransform_);
  ApplyMatrix(matrix);
  // Entries past the kit's list are not read.
  const uint32_t end = start < listSize ? std::min(listSize, start + count) : start;
  // With listSize 10, start 8 and count 5, end is 10 and two bitmaps are drawn; a start of 12
  // gives end 12 and draws nothing.
  if (device_ == nullptr || end <= start) return;
  RenderTexture* engineTexture = static_cast<const ScaleformTexture*>(texture)->GetEngineTexture();
  std::vector<FlashBitmapVertex> quads;
  quads.reserve(size_t{kBitmapsPerBatch} * kVerticesPerBitmap);
  // 500 bitmaps make batches of 192, 192 and 116. Unlike the chunks of a triangle list, each batch
  // takes its own depth step.
  for (uint32_t first = start; first < end; first += kBitmapsPerBatch) {
    const uint32_t last = std::min(end, first + kBitmapsPerBatch);
    quads.clear();
    for (uint32_t b = first; b < last; ++b) {
      const flashkit::BitmapDesc& d = list[b];
      // Reorders the bytes to 0xAARRGGBB: {0x10, 0x20, 0x30, 0xFF} becomes 0xFF102030.
      const uint32_t color = uint32_t{d.color[3]} << 24 | uint32_t{d.color[0]} << 16 | uint32_t{d.color[1]} << 8 |
                             uint32_t{d.color[2]};
      const FlashBitmapVertex topLeft{d.left, d.top, 0.0f, color, d.textureLeft, d.textureTop, 0.0f, 0.0f};
      const FlashBitmapVertex topRight{d.right, d.top, 0.0f, color, d.textureRight, d.textureTop, 0.0f, 0.0f};
      const FlashBitmapVertex bottomLeft{d.left, d.bottom, 0.0f, color, d.textureLeft, d.textureBottom, 0.0f, 0.0f};
      const FlashBitmapVertex bottomRight{d.right, d.bottom, 0.0f, color, d.textureRight, d.textureBottom, 0.0f, 0.0f};
      // Two triangles with the same winding share the top-right to bottom-left edge. Shared
      // corners are repeated because the batch is drawn without indices.
      quads.insert(quads.end(), {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight});
    }
    currentTexture_ = engineTexture;
    Material* material = SelectMaterial(kMaterialBitmap);
    const float depthValue = NextDepth();
    PrepareDraw(kFlagsBitmaps, kFlagsWorldBitmaps, material);
    const uint32_t vertexCount = static_cast<uint32_t>(quads.size());
    device_->DrawVertices(params_, quads.data(), formats_[kFormatBitmap], vertexCount, nullptr, vertexCount / 3,
                          depthValue);
    ++totals_.bitmapBatches;
    totals_.vertices += vertexCount;
  }
  currentTexture_ = nullptr;
}

}  // namespace zyn
