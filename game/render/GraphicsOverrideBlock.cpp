/*
 * Stores a view's graphics overrides as a grid of kinds by layers, and fills, fades and releases
 * them. Data comes either from a resource, whose entries PlaceEntry copies in, or from the
 * per-kind setters, which go through BeginSet and FadeIn. Advance moves the weights each frame,
 * and GetLayers hands effects the data and weights to mix. GetLayers also retires entries that
 * have faded out, so reading a kind can change its state. Shadow splits have a separate setting
 * and fade, which Advance retires itself.
 */
#include "game/render/GraphicsOverrideBlock.h"

#include <cstring>

#include "game/render/GraphicsOverrideKinds.h"

namespace zyn {
namespace {

// The threshold above which a depth blur is on and at or below which motion blur is off.
constexpr float kBlurThreshold = 0.001f;
// A sky taken from the ambient colour shines at half its intensity.
constexpr float kSkyFromAmbientScale = 0.5f;

bool IsLayer(int32_t layer) { return layer >= 0 && layer < kOverrideLayerCount; }

// The colour bytes of floats in 0..255, truncated.
void StoreColourBytes(uint8_t (&bytes)[3], float r, float g, float b) {
  bytes[0] = static_cast<uint8_t>(static_cast<int32_t>(r));
  bytes[1] = static_cast<uint8_t>(static_cast<int32_t>(g));
  bytes[2] = static_cast<uint8_t>(static_cast<int32_t>(b));
}

}  // namespace

// The stored count is limited to the entries that fit in the buffer: a header claiming 10 entries
// with room for 3 yields 3. This bound is what keeps EntryKind and EntryData inside the bytes.
uint32_t GraphicsOverrideResource::EntryCount() const {
  if (bytes == nullptr || size < kHeaderBytes) return 0;
  uint32_t count = 0;
  memcpy(&count, bytes, sizeof(count));
  const uint32_t fits = (size - kHeaderBytes) / GraphicsOverrideEntry::kBytes;
  return count < fits ? count : fits;
}

int32_t GraphicsOverrideResource::Layer() const {
  // -1 is not a valid layer, so the apply and release methods do nothing when handed it.
  if (bytes == nullptr || size < kHeaderBytes) return -1;
  int32_t layer = 0;
  memcpy(&layer, bytes + kLayerOffset, sizeof(layer));
  return layer;
}

// The index is not checked here; callers must keep it below EntryCount(). The copy through memcpy
// avoids relying on the buffer's alignment.
int32_t GraphicsOverrideResource::EntryKind(uint32_t index) const {
  int32_t kind = 0;
  memcpy(&kind, bytes + kHeaderBytes + index * GraphicsOverrideEntry::kBytes, sizeof(kind));
  return kind;
}

const uint8_t* GraphicsOverrideResource::EntryData(uint32_t index) const {
  return bytes + kHeaderBytes + index * GraphicsOverrideEntry::kBytes + GraphicsOverrideEntry::kDataOffset;
}

GraphicsOverrideBlock::GraphicsOverrideBlock() {
  // Every cell is filled once, which lets the other methods dereference entries without a null
  // test. Rows are kinds: with four layers, kind 7 in layer 2 sits at 7 * 4 + 2 = 30.
  for (int32_t kind = 0; kind < kGraphicsOverrideKindCount; ++kind)
    for (int32_t layer = 0; layer < kOverrideLayerCount; ++layer)
      overrides_[kind * kOverrideLayerCount + layer] = MakeGraphicsOverride(kind);
}

GraphicsOverride* GraphicsOverrideBlock::Find(int32_t kind, int32_t layer) {
  // Kinds read from a resource are unverified data, so this check is what stops an unknown one
  // from indexing outside the grid.
  if (!IsGraphicsOverrideKind(kind) || !IsLayer(layer)) return nullptr;
  return overrides_[kind * kOverrideLayerCount + layer].get();
}

const char* GraphicsOverrideBlock::LayerName(int32_t layer) const { return IsLayer(layer) ? layerNames_[layer] : ""; }

void GraphicsOverrideBlock::Reset() {
  lensValueA.SetBoth(0.0f);
  lensValueB.SetBoth(1.0f);
  depthOfField.SetBoth(DepthOfFieldParams{});
  for (const std::unique_ptr<GraphicsOverride>& entry : overrides_) entry->Reset();
  shadowSplits = ShadowSplitSetting{};
}

void GraphicsOverrideBlock::Advance(float frameTime) {
  lensValueA.Advance(frameTime);
  lensValueB.Advance(frameTime);
  depthOfField.Advance(frameTime);
  // Weights advance for inactive entries too; only the shadow splits are skipped while off.
  for (const std::unique_ptr<GraphicsOverride>& entry : overrides_) entry->weight.Advance(frameTime);
  if (!shadowSplits.active) return;
  shadowSplits.fade.Advance(frameTime);
  // Both tests are needed. A fade-in starts at value 0 but has target 1, and a fade-out has target
  // 0 while its value is still above 0; only a completed fade-out meets both.
  if (shadowSplits.fade.target == 0.0f && shadowSplits.fade.GetValue() == 0.0f) shadowSplits.active = false;
}

// Collects the layers of a kind that currently have an effect. Layers that are inactive or at
// weight 0 keep the default contents of OverrideLayers.
OverrideLayers GraphicsOverrideBlock::GetLayers(int32_t kind) {
  OverrideLayers layers;
  for (int32_t layer = 0; layer < kOverrideLayerCount; ++layer) {
    GraphicsOverride* entry = Find(kind, layer);
    if (entry == nullptr || !entry->active) continue;
    const float weight = entry->weight.GetValue();
    if (weight > 0.0f) {
      layers.weights[layer] = weight;
      layers.data[layer] = entry->GetData();
    } else if (weight == 0.0f && entry->weight.IsFinished()) {
      entry->active = false;
    }
  }
  return layers;
}

void GraphicsOverrideBlock::SetLayerName(int32_t layer, const char* name) {
  if (!IsLayer(layer)) return;
  char* stored = layerNames_[layer];
  if (name == nullptr) {
    stored[0] = '\0';
    return;
  }
  strncpy(stored, name, kLayerNameBytes - 1);
  // strncpy writes no terminator when the name fills the space, so the last byte is set by hand
  // and longer names are cut.
  stored[kLayerNameBytes - 1] = '\0';
}

// Copies one resource entry into its kind's cell and marks it active, leaving the weight to the
// caller. Returns null for an unknown kind or layer, and callers then skip that entry.
GraphicsOverride* GraphicsOverrideBlock::PlaceEntry(const GraphicsOverrideResource& resource, uint32_t index,
                                                    int32_t owner, uint32_t object, uint32_t value, int32_t layer) {
  const int32_t kind = resource.EntryKind(index);
  GraphicsOverride* target = Find(kind, layer);
  if (target == nullptr) return nullptr;
  target->Set(resource.EntryData(index), owner);
  target->active = true;
  uint8_t* data = target->GetData();
  if (kind == kOverrideAmbient) {
    auto* ambient = reinterpret_cast<AmbientOverrideData*>(data);
    // An ambient record with no sky of its own borrows the ambient colour: an ambient intensity of
    // 2 gives a sky intensity of 1. The change is made to the copy, so the resource stays as it
    // was.
    if (ambient->skyEnabled == 0) {
      memcpy(ambient->skyColour, ambient->ambientColour, sizeof(ambient->skyColour));
      ambient->skyIntensity = ambient->ambientIntensity * kSkyFromAmbientScale;
    }
  } else if (kind == kOverrideDepthOfField) {
    // The caller's object and value replace the first eight bytes of the copied record as raw
    // bits, with no conversion to float. This must follow Set, which would overwrite them.
    memcpy(data, &object, sizeof(object));
    memcpy(data + sizeof(object), &value, sizeof(value));
  }
  return target;
}

void GraphicsOverrideBlock::ApplyResource(const GraphicsOverrideResource& resource, int32_t owner, uint32_t object,
                                          uint32_t value, float fadeTime, int32_t curve, int32_t layer,
                                          const char* name) {
  if (!IsLayer(layer)) return;
  const uint32_t count = resource.EntryCount();
  for (uint32_t i = 0; i < count; ++i) {
    GraphicsOverride* target = PlaceEntry(resource, i, owner, object, value, layer);
    if (target == nullptr) continue;
    // Dropping to 0 first makes a timed fade start from nothing even if the cell already had
    // weight. With no fade time the weight goes straight to 1 below.
    if (fadeTime > 0.0f) target->weight.SetTarget(0.0f, 0.0f, curve);
    target->weight.SetTarget(1.0f, fadeTime, curve);
  }
  SetLayerName(layer, name);
}

// Places the resource like ApplyResource, but at a fixed weight with no fade, for callers that
// work out the weight themselves.
void GraphicsOverrideBlock::ApplyResourceAtWeight(const GraphicsOverrideResource& resource, int32_t owner,
                                                  uint32_t object, uint32_t value, float weight, int32_t layer,
                                                  const char* name) {
  if (!IsLayer(layer)) return;
  const uint32_t count = resource.EntryCount();
  for (uint32_t i = 0; i < count; ++i) {
    GraphicsOverride* target = PlaceEntry(resource, i, owner, object, value, layer);
    if (target != nullptr) target->weight.SetTarget(weight, 0.0f, kBlendLinear);
  }
  // At weight 0 the layer counts as unnamed, although its entries stay active until GetLayers next
  // reads them.
  SetLayerName(layer, weight > 0.0f ? name : nullptr);
}

void GraphicsOverrideBlock::ReleaseResource(const GraphicsOverrideResource& resource, int32_t owner, float fadeTime,
                                            int32_t curve, int32_t layer, bool onlyOwner) {
  if (!IsLayer(layer)) return;
  const uint32_t count = resource.EntryCount();
  for (uint32_t i = 0; i < count; ++i) {
    GraphicsOverride* target = Find(resource.EntryKind(i), layer);
    // With onlyOwner set, a cell that another owner has since taken over keeps its weight.
    if (target == nullptr || (onlyOwner && target->owner != owner)) continue;
    target->weight.SetTarget(0.0f, fadeTime, curve);
    // Ownership ends at once while the weight may still be fading. A repeated owner-only release
    // with a nonzero owner therefore no longer matches and does not restart the fade.
    target->owner = 0;
    // The name is cleared only when at least one entry was released, so a release that matches
    // nothing leaves it alone.
    SetLayerName(layer, nullptr);
  }
}

GraphicsOverride* GraphicsOverrideBlock::BeginSet(int32_t kind, int32_t layer) {
  GraphicsOverride* target = Find(kind, layer);
  // Reset puts the weight at 0, so the following FadeIn starts from nothing. It keeps the data
  // buffer, so a setter that writes only some fields leaves the rest from earlier use.
  if (target != nullptr) target->Reset();
  return target;
}

void GraphicsOverrideBlock::FadeIn(GraphicsOverride& entry, float fadeTime, int32_t curve) {
  entry.active = true;
  entry.weight.SetTarget(1.0f, fadeTime, curve);
}

void GraphicsOverrideBlock::SetColorCorrection(const void* source, float fadeTime, int32_t curve, int32_t layer) {
  GraphicsOverride* target = BeginSet(kOverrideColorCorrect, layer);
  // The cell has already been reset here, so a null source ends the current override without
  // starting another.
  if (target == nullptr || source == nullptr) return;
  target->Set(source, 0);
  FadeIn(*target, fadeTime, curve);
}

void GraphicsOverrideBlock::SetDepthBlur(float a, float b, float c, float fadeTime, int32_t curve, int32_t layer) {
  GraphicsOverride* target = BeginSet(kOverrideDepthBlur, layer);
  if (target == nullptr) return;
  // The third value decides whether the effect is on: 0.01 enables it, while exactly the threshold
  // does not.
  const ThresholdOverrideData data = {c > kBlurThreshold ? uint8_t{1} : uint8_t{0}, {}, {a, b, c}};
  memcpy(target->GetData(), &data, sizeof(data));
  FadeIn(*target, fadeTime, curve);
}

void GraphicsOverrideBlock::SetDepthOfField(const float (&values)[DepthOfFieldOverrideData::kValueCount],
                                            float fadeTime, int32_t curve, int32_t layer) {
  GraphicsOverride* target = BeginSet(kOverrideDepthOfField, layer);
  if (target == nullptr) return;
  // The nine floats cover 36 of the kind's 52 bytes; the remaining words keep what was there.
  memcpy(target->GetData(), values, sizeof(values));
  FadeIn(*target, fadeTime, curve);
}

void GraphicsOverrideBlock::SetBlurVignette(float a, float b, float c, float fadeTime, int32_t curve, int32_t layer) {
  GraphicsOverride* target = BeginSet(kOverrideBlurVignette, layer);
  if (target == nullptr) return;
  // Unlike depth blur, any third value above 0 enables this one.
  const ThresholdOverrideData data = {c > 0.0f ? uint8_t{1} : uint8_t{0}, {}, {a, b, c}};
  memcpy(target->GetData(), &data, sizeof(data));
  FadeIn(*target, fadeTime, curve);
}

void GraphicsOverrideBlock::SetColorVignette(float a, float b, const float (&pair)[2], float d,
                                             const Vector4& secondColour, float c, const Vector4& firstColour,
                                             float fadeTime, int32_t curve, int32_t layer) {
  GraphicsOverride* target = BeginSet(kOverrideColorVignette, layer);
  if (target == nullptr) return;
  ColorVignetteOverrideData data = {};
  data.enabled = 1;
  data.a = a;
  data.b = b;
  data.c = c;
  data.firstColour = PackOverrideColour(firstColour.x, firstColour.y, firstColour.z, firstColour.w);
  data.secondColour = PackOverrideColour(secondColour.x, secondColour.y, secondColour.z, secondColour.w);
  data.d = d;
  data.e = pair[0];
  data.f = pair[1];
  memcpy(target->GetData(), &data, sizeof(data));
  FadeIn(*target, fadeTime, curve);
}

void GraphicsOverrideBlock::SetMotionBlur(float a, float b, float c, float d, float e, float f, float g,
                                          float fadeTime, int32_t curve, int32_t layer) {
  GraphicsOverride* target = BeginSet(kOverrideMotionBlur, layer);
  if (target == nullptr) return;
  // Fields are written in place, so the trailing `untouched` bytes survive, unlike in the setters
  // that copy a whole struct.
  auto* data = reinterpret_cast<MotionBlurOverrideData*>(target->GetData());
  data->leading[0] = e;
  data->leading[1] = f;
  data->leading[2] = g;
  data->off = c > kBlurThreshold ? 0 : 1;
  data->values[0] = a;
  data->values[1] = b;
  data->values[2] = c;
  data->values[3] = d;
  FadeIn(*target, fadeTime, curve);
}

void GraphicsOverrideBlock::SetAmbient(float r, float g, float b, float intensity, bool setAmbient, float skyR,
                                       float skyG, float skyB, float skyIntensity, bool skyFromAmbient,
                                       float fadeTime, int32_t curve, int32_t layer) {
  GraphicsOverride* target = BeginSet(kOverrideAmbient, layer);
  if (target == nullptr) return;
  auto* data = reinterpret_cast<AmbientOverrideData*>(target->GetData());
  // When setAmbient is false, the ambient colour and intensity from earlier use of this cell
  // remain.
  if (setAmbient) {
    StoreColourBytes(data->ambientColour, r, g, b);
    data->ambientIntensity = intensity;
  }
  // The sky is built from the r, g, b and intensity arguments even when setAmbient is false, not
  // from the stored ambient colour.
  if (skyFromAmbient) {
    StoreColourBytes(data->skyColour, r, g, b);
    data->skyIntensity = intensity * kSkyFromAmbientScale;
  } else {
    StoreColourBytes(data->skyColour, skyR, skyG, skyB);
    data->skyIntensity = skyIntensity;
  }
  // The sky flag follows the resulting intensity: an ambient intensity of 0.8 gives a sky of 0.4
  // and turns it on, while 0 turns it off.
  data->skyEnabled = data->skyIntensity > 0.0f ? 1 : 0;
  // Coefficients left by an earlier resource in this cell would otherwise stay mixed with the new
  // colours.
  for (float& coefficient : data->coefficients) coefficient = 0.0f;
  data->coefficientScale = 0.0f;
  FadeIn(*target, fadeTime, curve);
}

void GraphicsOverrideBlock::OverrideShadowSplits(int32_t flag, int32_t count, const float (&fractions)[4],
                                                 float fadeTime) {
  shadowSplits.active = true;
  shadowSplits.flag = flag;
  // Setting both ends to 0 discards an earlier fade, so a repeated call fades in from the start.
  shadowSplits.fade.SetBoth(0.0f);
  shadowSplits.fade.SetTarget(1.0f, fadeTime, kBlendLinear);
  shadowSplits.count = count;
  for (int i = 0; i < ShadowSplitSetting::kSplitCount; ++i) shadowSplits.fractions[i] = fractions[i];
}

void GraphicsOverrideBlock::ReleaseShadowSplits(float fadeTime) {
  // The negated test treats zero, negative and not-a-number times alike: the override ends
  // immediately.
  if (!(fadeTime > 0.0f)) {
    shadowSplits.active = false;
    return;
  }
  shadowSplits.fade.SetBoth(1.0f);
  // `active` stays on during the fade so readers still get the splits; Advance clears it when the
  // value reaches 0.
  shadowSplits.fade.SetTarget(0.0f, fadeTime, kBlendLinear);
}

// Counts flags, not weights: an entry that has faded to 0 is included until GetLayers reads its
// kind.
uint32_t GraphicsOverrideBlock::CountActive() const {
  uint32_t count = 0;
  for (const std::unique_ptr<GraphicsOverride>& entry : overrides_) count += entry->active ? 1 : 0;
  return count;
}

}  // namespace zyn
