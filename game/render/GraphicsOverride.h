#pragma once
// One graphics override of a view: a kind's data copied from its source record, the owner
// that placed it and a weight that fades it in and out. Readers mix the data of the four
// layers of a kind by weight (see GraphicsOverrideBlock.h).
//
//   zyn::NLHFogOverride fog;                  // one class per kind (GraphicsOverrideKinds.h)
//   fog.Set(record, ownerId);  fog.active = true;
//   fog.weight.SetTarget(1.0f, 2.0f, zyn::kBlendEaseIn);

#include <cstdint>
#include <memory>

#include "engine/core/math/BlendedFloat.h"

namespace zyn {

/// The kinds of graphics override; a kind is the row of the override block.
enum GraphicsOverrideKind : int32_t {
  kOverrideColorCorrect = 0,
  kOverrideDepthBlur = 1,
  kOverrideDepthOfField = 2,
  kOverrideBlurVignette = 3,
  kOverrideColorVignette = 4,
  kOverrideMotionBlur = 5,
  kOverrideScatterBloom = 6,
  kOverrideNLHFog = 7,
  kOverrideSSAO = 8,
  kOverrideAmbient = 9,
  kOverrideTonemap = 10,
  kOverrideRimRender = 11,
  kOverrideLODScale = 12,
};
inline constexpr int32_t kGraphicsOverrideKindCount = 13;

/// The bytes of each kind's data, indexed by kind.
inline constexpr uint32_t kGraphicsOverrideDataBytes[kGraphicsOverrideKindCount] = {
    2224, 16, 52, 16, 36, 52, 120, 544, 48, 128, 56, 28, 4};
/// The largest kind's data: the data bytes of an override resource's entry.
inline constexpr uint32_t kGraphicsOverrideMaxDataBytes = 2224;

/// True for 0 .. kGraphicsOverrideKindCount - 1.
inline bool IsGraphicsOverrideKind(int32_t kind) { return kind >= 0 && kind < kGraphicsOverrideKindCount; }

/// The base of the kinds' override classes.
class GraphicsOverride {
 public:
  virtual ~GraphicsOverride() = default;
  GraphicsOverride(const GraphicsOverride&) = delete;
  GraphicsOverride& operator=(const GraphicsOverride&) = delete;

  /// Weight to 0 at once, inactive, no source, no owner; the data is kept.
  void Reset();
  /// Copies the kind's data from the source (which stays the caller's) and keeps the owner.
  void Set(const void* source, int32_t owner);
  int32_t GetKind() const { return kind_; }
  uint8_t* GetData() { return data_.get(); }
  const uint8_t* GetData() const { return data_.get(); }
  uint32_t DataSize() const { return kGraphicsOverrideDataBytes[kind_]; }

  bool active = false;
  BlendedFloat weight = BlendedFloat::At(0.0f);
  int32_t owner = 0;               ///< who placed the override; 0 = none
  const void* source = nullptr;    ///< the record the data came from

 protected:
  /// An inactive override of the kind (0-12) with zeroed data and weight 0.
  explicit GraphicsOverride(int32_t kind);

 private:
  int32_t kind_;
  std::unique_ptr<uint8_t[]> data_;
};

/// The data of the kinds the block's own setters write; the other kinds are copied whole and
/// read by their effects.
struct ThresholdOverrideData {  ///< depth blur and blur vignette
  uint8_t enabled;
  uint8_t pad[3];
  float values[3];
};
static_assert(sizeof(ThresholdOverrideData) == kGraphicsOverrideDataBytes[kOverrideDepthBlur]);

struct DepthOfFieldOverrideData {
  static constexpr int kValueCount = 9;
  float values[kValueCount];  ///< an override resource puts an object and a value in the first two
  uint32_t unused[4];
};
static_assert(sizeof(DepthOfFieldOverrideData) == kGraphicsOverrideDataBytes[kOverrideDepthOfField]);

struct ColorVignetteOverrideData {
  uint8_t enabled;
  uint8_t pad[3];
  float a, b, c;
  uint32_t firstColour;   ///< packed ARGB (see PackOverrideColour)
  uint32_t secondColour;
  float d, e, f;
};
static_assert(sizeof(ColorVignetteOverrideData) == kGraphicsOverrideDataBytes[kOverrideColorVignette]);

struct MotionBlurOverrideData {
  float leading[3];
  uint8_t off;  ///< set when the third of the four following values is 0.001 or less
  uint8_t pad[3];
  float values[4];
  uint8_t untouched[20];
};
static_assert(sizeof(MotionBlurOverrideData) == kGraphicsOverrideDataBytes[kOverrideMotionBlur]);

struct AmbientOverrideData {
  static constexpr int kCoefficientCount = 27;
  uint8_t ambientColour[3];
  uint8_t pad;
  float ambientIntensity;
  uint8_t skyEnabled;
  uint8_t skyColour[3];
  float skyIntensity;
  float coefficients[kCoefficientCount];  ///< nine RGB vectors
  float coefficientScale;
};
static_assert(sizeof(AmbientOverrideData) == kGraphicsOverrideDataBytes[kOverrideAmbient]);

/// A colour component (0..1) x 255 truncated, limited to 0..255 (not a number: 0).
uint32_t ColourToByte(float component);
/// r, g, b, a (0..1) as bytes of 255 at most (a in the top byte, r in the low one); below 0
/// packs as 0.
uint32_t PackOverrideColour(float r, float g, float b, float a);

}  // namespace zyn
