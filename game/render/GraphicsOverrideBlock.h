#pragma once
// A view's graphics overrides: four layers of each of the thirteen kinds, the name of the
// override resource placed in each layer, the lens effect's two blended values, the
// depth-of-field blend and view 0's shadow-split override. Readers mix a kind's layers into
// their own value from layer 3 down to layer 0, so layer 0 wins at full weight:
//
//   zyn::OverrideLayers layers = block.GetLayers(zyn::kOverrideLODScale);
//   for (int layer = zyn::kOverrideLayerCount - 1; layer >= 0; --layer)
//     if (layers.weights[layer] > 0.0f) v += (LayerValue(layers.data[layer]) - v) * layers.weights[layer];
//
// An override resource is a count word followed by 2240-byte entries (kind at +0, the kind's
// data at +16); entries whose kind the block has not are skipped.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/camera/CameraBlends.h"
#include "engine/core/math/BlendedFloat.h"
#include "game/render/GraphicsOverride.h"

namespace zyn {

inline constexpr int32_t kOverrideLayerCount = 4;

/// One stored entry of an override resource.
struct GraphicsOverrideEntry {
  static constexpr uint32_t kBytes = 2240;
  static constexpr uint32_t kDataOffset = 16;
  int32_t kind;
  uint8_t unused[12];
  uint8_t data[kGraphicsOverrideMaxDataBytes];
};
static_assert(sizeof(GraphicsOverrideEntry) == GraphicsOverrideEntry::kBytes);
static_assert(offsetof(GraphicsOverrideEntry, data) == GraphicsOverrideEntry::kDataOffset);

/// An override resource as stored: a 16-byte header (the entry count, then the layer the
/// game's override sets are placed in), then the entries. The bytes need no alignment.
struct GraphicsOverrideResource {
  static constexpr uint32_t kHeaderBytes = 16;
  static constexpr uint32_t kLayerOffset = 4;
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  /// The entries the bytes hold: the count word, at most as many as fit after the header.
  uint32_t EntryCount() const;
  /// The layer word of the header; -1 (no layer) when the bytes hold no header.
  int32_t Layer() const;
  /// Entry `index` (below EntryCount): its kind and its data.
  int32_t EntryKind(uint32_t index) const;
  const uint8_t* EntryData(uint32_t index) const;
};

/// A kind's four layers as GetLayers found them: weight 0 and no data for a layer not taking part.
struct OverrideLayers {
  float weights[kOverrideLayerCount] = {};
  const uint8_t* data[kOverrideLayerCount] = {};
};

/// view 0's shadow split override.
struct ShadowSplitSetting {
  static constexpr int kSplitCount = 4;
  static constexpr int32_t kDefaultCount = 3;
  bool active = false;
  BlendedFloat fade = BlendedFloat::At(0.0f);
  int32_t flag = 0;
  int32_t count = kDefaultCount;
  float fractions[kSplitCount] = {0.015625f, 0.0625f, 0.25f, 1.0f};
};

class GraphicsOverrideBlock {
 public:
  static constexpr uint32_t kLayerNameBytes = 512;

  GraphicsOverrideBlock();

  void Reset();
  /// Moves every blend on by the frame time; a shadow-split override faded out goes inactive.
  void Advance(float frameTime);
  /// The kind's layers (an unknown kind has none); a layer faded to 0 goes inactive here.
  OverrideLayers GetLayers(int32_t kind);

  /// The override of a kind and layer; null for a kind or layer the block has not.
  GraphicsOverride* Find(int32_t kind, int32_t layer);
  const char* LayerName(int32_t layer) const;

  /// Each entry's kind in the layer takes the entry's data and owner and fades in from 0 over
  /// the time with the curve (at once for 0 or less); the layer takes the name (none: empty).
  void ApplyResource(const GraphicsOverrideResource& resource, int32_t owner, uint32_t object, uint32_t value,
                     float fadeTime, int32_t curve, int32_t layer, const char* name);
  /// As ApplyResource with each weight set at once; the name is kept only for a weight above 0.
  void ApplyResourceAtWeight(const GraphicsOverrideResource& resource, int32_t owner, uint32_t object,
                             uint32_t value, float weight, int32_t layer, const char* name);
  /// Fades out the layer's overrides of the resource's kinds (with `onlyOwner`, only those the
  /// owner placed), clearing their owner and the layer's name.
  void ReleaseResource(const GraphicsOverrideResource& resource, int32_t owner, float fadeTime, int32_t curve,
                       int32_t layer, bool onlyOwner);

  void SetColorCorrection(const void* source, float fadeTime, int32_t curve, int32_t layer);
  void SetDepthBlur(float a, float b, float c, float fadeTime, int32_t curve, int32_t layer);
  void SetDepthOfField(const float (&values)[DepthOfFieldOverrideData::kValueCount], float fadeTime, int32_t curve,
                       int32_t layer);
  void SetBlurVignette(float a, float b, float c, float fadeTime, int32_t curve, int32_t layer);
  void SetColorVignette(float a, float b, const float (&pair)[2], float d, const Vector4& secondColour, float c,
                        const Vector4& firstColour, float fadeTime, int32_t curve, int32_t layer);
  void SetMotionBlur(float a, float b, float c, float d, float e, float f, float g, float fadeTime, int32_t curve,
                     int32_t layer);
  void SetAmbient(float r, float g, float b, float intensity, bool setAmbient, float skyR, float skyG, float skyB,
                  float skyIntensity, bool skyFromAmbient, float fadeTime, int32_t curve, int32_t layer);

  /// The shadow-split override: on with its flag, count and fractions, fading in; faded out
  /// (a time above 0) or off at once.
  void OverrideShadowSplits(int32_t flag, int32_t count, const float (&fractions)[4], float fadeTime);
  void ReleaseShadowSplits(float fadeTime);

  /// The active overrides of every kind and layer.
  uint32_t CountActive() const;

  BlendedFloat lensValueA = BlendedFloat::At(0.0f);
  BlendedFloat lensValueB = BlendedFloat::At(1.0f);
  BlendedDepthOfField depthOfField = BlendedDepthOfField::At(DepthOfFieldParams{});
  ShadowSplitSetting shadowSplits;

 private:
  // Reset, then the fresh data of a setter written into the override, on at full weight.
  GraphicsOverride* BeginSet(int32_t kind, int32_t layer);
  void FadeIn(GraphicsOverride& entry, float fadeTime, int32_t curve);
  // One entry of a resource written into the layer; null when the block has not its kind.
  GraphicsOverride* PlaceEntry(const GraphicsOverrideResource& resource, uint32_t index, int32_t owner, uint32_t object, uint32_t value,
                               int32_t layer);
  void SetLayerName(int32_t layer, const char* name);

  std::unique_ptr<GraphicsOverride> overrides_[kGraphicsOverrideKindCount * kOverrideLayerCount];
  char layerNames_[kOverrideLayerCount][kLayerNameBytes] = {};
};

}  // namespace zyn
