#pragma once
// The records the kit hands its renderer: 2x3 shape matrices, colour transforms, texture
// fills, the 36-byte bitmap entries of text and bitmap lists, and the numbers of its vertex
// formats, index formats, blend modes and mask modes. The host's renderer reads them as they
// stand; the kit keeps the arrays until the next draw call.

#include <cstdint>

#include "platform/flash/KitObject.h"

namespace flashkit {

/// A 2x3 affine matrix {a, b, tx; c, d, ty}: x' = a x + b y + tx, y' = c x + d y + ty.
struct Matrix2x3 {
  float m[2][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

  /// The matrix that applies `first`, then this one.
  Matrix2x3 Prepended(const Matrix2x3& first) const {
    Matrix2x3 r;
    for (int row = 0; row < 2; ++row) {
      r.m[row][0] = m[row][0] * first.m[0][0] + m[row][1] * first.m[1][0];
      r.m[row][1] = m[row][0] * first.m[0][1] + m[row][1] * first.m[1][1];
      r.m[row][2] = m[row][0] * first.m[0][2] + m[row][1] * first.m[1][2] + m[row][2];
    }
    return r;
  }
};

/// A colour transform: multiply and add term per channel, in the order red, green, blue,
/// alpha; the add terms are on the 0..255 scale.
struct ColorTransform {
  static constexpr int kMult = 0;
  static constexpr int kAdd = 1;
  float m[4][2] = {{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}};

  /// A colour 0xAARRGGBB through the transform, each channel clamped to 0..255.
  uint32_t Apply(uint32_t argb) const {
    static constexpr int kShift[4] = {16, 8, 0, 24};
    uint32_t out = 0;
    for (int channel = 0; channel < 4; ++channel) {
      const float value = static_cast<float>((argb >> kShift[channel]) & 0xFFu) * m[channel][kMult] + m[channel][kAdd];
      const float clamped = value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value);
      out |= static_cast<uint32_t>(clamped) << kShift[channel];
    }
    return out;
  }
};

class Texture;

/// Told when a texture's contents are lost (the kit refills the texture).
class TextureChangeHandler {
 public:
  virtual void OnChange(Texture* texture, uint32_t reason) = 0;

 protected:
  ~TextureChangeHandler() = default;
};

/// Image formats: 32-bit RGBA, 24-bit RGB, 8-bit alpha.
enum ImageFormat : uint32_t { kImageRGBA = 1, kImageRGB = 2, kImageA8 = 9 };

/// An image of the kit: rows of `pitch` bytes from `data`.
struct Image {
  uint32_t format = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t pitch = 0;
  const uint8_t* data = nullptr;
};

/// A level of a texture mapped for writing.
struct TextureMap {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t* data = nullptr;
  uint32_t pitch = 0;
};

/// A rectangle of an update: the destination point and the source rectangle.
struct UpdateRect {
  int32_t x, y;
  int32_t left, top, right, bottom;
};

/// The kit's texture, made by the host's renderer; only that renderer looks inside.
class Texture : public RefCounted {
 public:
  /// Keeps one handler (null forgets it).
  virtual void AddChangeHandler(TextureChangeHandler* handler) = 0;
  virtual void RemoveChangeHandler(TextureChangeHandler* handler) = 0;

 protected:
  ~Texture() override = default;
};

/// The kit's image object: an image or a texture the movie shows, at a size; it holds one
/// texture reference and listens to the texture's changes.
class ImageInfo final : public RefCounted, public TextureChangeHandler {
 public:
  ImageInfo(Texture* texture, uint32_t width, uint32_t height) : texture_(texture), width_(width), height_(height) {
    if (texture != nullptr) texture->AddChangeHandler(this);
  }
  ImageInfo(const Image* image, uint32_t width, uint32_t height) : image_(image), width_(width), height_(height) {}
  Texture* GetTexture() const { return texture_.Get(); }
  const Image* GetImage() const { return image_; }
  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }
  /// Times the texture's contents were lost since the image was made.
  uint32_t Changes() const { return changes_; }
  void OnChange(Texture*, uint32_t) override { ++changes_; }

 private:
  ~ImageInfo() override {
    if (texture_) texture_->RemoveChangeHandler(this);
  }

  Ptr<Texture> texture_;
  const Image* image_ = nullptr;
  uint32_t width_;
  uint32_t height_;
  uint32_t changes_ = 0;
};

/// A texture fill: the texture, the matrix from shape to texture coordinates, wrap and
/// sample modes.
struct FillTexture {
  Texture* texture = nullptr;
  Matrix2x3 textureMatrix;
  uint32_t wrapMode = 0;
  uint32_t sampleMode = 0;
};

/// One entry of a bitmap list: destination and texture rectangles (left, top, right,
/// bottom) and four colour bytes in memory order.
struct BitmapDesc {
  float left, top, right, bottom;
  float textureLeft, textureTop, textureRight, textureBottom;
  uint8_t color[4];
};
static_assert(sizeof(BitmapDesc) == 36);

/// Vertex formats: none, 16-bit x y, 32-bit float x y, 16-bit x y with a colour, and with
/// a colour and a factors word.
enum VertexFormat : uint32_t { kVertexNone = 0, kVertexXY16i = 1, kVertexXY32f = 2, kVertexXY16iC32 = 3,
                               kVertexXY16iCF32 = 4 };
/// Index formats: none, 16-bit, 32-bit.
enum IndexFormat : uint32_t { kIndexNone = 0, kIndex16 = 1, kIndex32 = 2 };
/// Blend modes of display objects (those above 2 are drawn with a blend of their own).
enum BlendMode : uint32_t { kBlendNone = 0, kBlendNormal = 1, kBlendLayer = 2, kBlendMultiply = 3,
                            kBlendScreen = 4, kBlendLighten = 5, kBlendDarken = 6, kBlendDifference = 7,
                            kBlendAdd = 8, kBlendSubtract = 9 };
/// Mask submissions: clear the mask, add a level, remove a level.
enum MaskMode : uint32_t { kMaskClear = 0, kMaskIncrement = 1, kMaskDecrement = 2 };

}  // namespace flashkit
