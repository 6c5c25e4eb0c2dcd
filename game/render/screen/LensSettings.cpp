/*
 * Turns stored level, camera and override records into lens settings, and blends one set of
 * settings toward another. Reading clamps the blur and vignette percentages and gives a disabled
 * range or vignette zero strength, so their blends need no enabled flag. A colour correction is
 * expanded into two 256-entry tables as it is read, and blending then works on the table entries
 * instead of the stored curves. The blend functions change their first argument in place, so the
 * result of several blends in a row depends on their order.
 */
#include "game/render/screen/LensSettings.h"

#include <cstring>

#include "engine/camera/CameraOverrides.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/params/RenderColor.h"
#include "game/render/screen/ScreenEffectParams.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

constexpr float kByteUnit = 1.0f / 255.0f;
constexpr float kPercentToShare = 0.01f;
constexpr float kGradientStep = 0.12156863f;  // 31 / 255, accumulated
constexpr float kNeutralGradientAlpha = 0.5f;
constexpr uint32_t kLastStop = kGradientStops - 1;
// Indexes into ColorCorrectRecord::levels, so the order has to match the stored one.
enum LevelsParam : uint32_t { kInputBlack, kInputWhite, kOutputBlack, kOutputWhite, kGamma };

// 0..1; a value from data that is not a number counts as 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
Vector4 Lerp4(const Vector4& a, const Vector4& b, float w) {
  return {LerpFloat(a.x, b.x, w), LerpFloat(a.y, b.y, w), LerpFloat(a.z, b.z, w), LerpFloat(a.w, b.w, w)};
}

// The stored colour has red in its low byte.
Vector4 StoredColour(uint32_t word, float strength, bool enabled) {
  // The word's top byte is ignored and alpha comes from the strength: 0x000080FF at strength 25
  // gives (1, 0.502, 0, 0.25), or alpha 0 when disabled.
  return {Clamp01(static_cast<float>(word & 0xFF) * kByteUnit), Clamp01(static_cast<float>(word >> 8 & 0xFF) * kByteUnit),
          Clamp01(static_cast<float>(word >> 16 & 0xFF) * kByteUnit),
          enabled ? ClampPercent(strength) * kPercentToShare : 0.0f};
}

// Stretches the input range to 0..1, applies gamma as an exponent, then maps to the output range.
// With input 51..204, output 0..255 and gamma 2, x = 0.5 becomes (0.5 - 0.2) / 0.6 = 0.5, then
// 0.25. Equal input black and white would divide by zero, so that case counts as 0.
float Levels(float x, const float (&levels)[5]) {
  const float ib = levels[kInputBlack] * kByteUnit, iw = levels[kInputWhite] * kByteUnit;
  const float ob = levels[kOutputBlack] * kByteUnit, ow = levels[kOutputWhite] * kByteUnit;
  const float inner = iw != ib ? Clamp01((x - ib) / (iw - ib)) : 0.0f;
  return Clamp01(ob + (ow - ob) * Pow(inner, levels[kGamma]));
}

uint32_t Pack(const Vector4& c) { return PackColorARGB(Clamp01(c.x), Clamp01(c.y), Clamp01(c.z), Clamp01(c.w)); }

Vector4 IdentityTone(uint32_t i) {
  const float v = static_cast<float>(i) * kByteUnit;
  return {v, v, v, v > kByteUnit ? v : kByteUnit};
}
// Equals what BuildColorLut writes when both the gradient and the alpha curve are disabled, so
// such a record matches the identity here exactly.
constexpr Vector4 kIdentityGradient = {0.0f, 0.0f, 0.0f, kNeutralGradientAlpha};

// Resets the physical lens values only; distances and blur strengths stay as they were.
void DefaultLens(LensDof* dof) {
  dof->physicalLens = false;
  dof->focalLength = LensDof::kDefaultFocalLength;
  dof->fStop = LensDof::kDefaultFStop;
  dof->bokehScale = LensDof::kDefaultBokehScale;
}

}  // namespace

LensRange ReadRange(const uint8_t* bytes) {
  const RangeRecord record = LoadRecord<RangeRecord>(bytes);
  // Start and end are kept even when disabled, so a blend toward a disabled range still moves its
  // distances while the amount fades.
  return {record.start, record.end, record.enabled != 0 ? ClampPercent(record.amount) : 0.0f};
}

ColorVignette ReadColorVignette(const uint8_t* bytes) {
  const ColorVignetteRecord record = LoadRecord<ColorVignetteRecord>(bytes);
  const bool on = record.enabled != 0;
  ColorVignette out;
  out.innerRadius = record.innerRadius;
  out.outerRadius = record.outerRadius;
  out.centre = {record.centreX, record.centreY, 0.0f, 0.0f};
  out.colourA = StoredColour(record.colourA, record.colourAStrength, on);
  out.colourB = StoredColour(record.colourB, record.colourBStrength, on);
  return out;
}

void BuildColorLut(const uint8_t* bytes, ColorLut* out) {
  // The copy below takes the whole record from the unit's block, so the two sizes must agree.
  static_assert(sizeof(ColorCorrectRecord) == UnitEnvironment::kColourCorrectionBytes);
  ColorCorrectRecord record;
  memcpy(&record, bytes, sizeof(record));
  for (uint32_t i = 0; i < kLutEntries; ++i) {
    Vector4 tone = IdentityTone(i);
    // Red, green and blue stay a plain ramp; the levels curve goes into w alone, with a floor of
    // 1/255.
    const float t = record.enabled != 0 ? Levels(record.toneInputs[i], record.levels) : tone.x;
    tone.w = t > kByteUnit ? t : kByteUnit;
    out->toneTable[i] = tone;
  }
  float x = 0.0f;
  for (uint32_t j = 0; j < kLutEntries; ++j, x += kGradientStep) {
    // Spreads 32 stops over 256 entries. Entry 100 has x of about 12.16, so it lies 16% of the way
    // from stop 12 to stop 13. The cap keeps rounding in the accumulated x from passing stop 31.
    const auto below = static_cast<uint32_t>(x) < kLastStop ? static_cast<uint32_t>(x) : kLastStop;
    Vector4 colour = MakeColorFromARGB(record.stops[below]);
    // Stop 31 has no successor, so it is used unblended; reading the next one would leave the
    // array.
    if (below < kLastStop) colour = Lerp4(colour, MakeColorFromARGB(record.stops[below + 1]), x - static_cast<float>(below));
    // Colour is multiplied by the interpolated stop alpha, because the table's own alpha holds the
    // separate curve below.
    const float rgbScale = record.gradientEnabled != 0 ? colour.w : 0.0f;
    // Half the bias is added before clamping: a curve value of 0.5 with bias 0.5 gives 0.75.
    const float alpha = record.alphaCurveEnabled != 0 ? Clamp01(record.alphaCurve[j] + record.alphaCurveBias * 0.5f)
                                                      : kNeutralGradientAlpha;
    out->gradientTable[j] = {colour.x * rgbScale, colour.y * rgbScale, colour.z * rgbScale, alpha};
  }
  out->amount = record.amountEnabled != 0 ? record.amount : 0.0f;
}

void BuildIdentityLut(ColorLut* out) {
  for (uint32_t i = 0; i < kLutEntries; ++i) {
    out->toneTable[i] = IdentityTone(i);
    out->gradientTable[i] = kIdentityGradient;
  }
  out->amount = 0.0f;
}

// Compares packed colours, so differences too small to survive packing do not count. The amount is
// not looked at: identity tables with a nonzero amount still return false.
bool LutDiffersFromIdentity(const ColorLut& lut) {
  const uint32_t identityGradient = Pack(kIdentityGradient);
  for (uint32_t i = 0; i < kLutEntries; ++i)
    if (Pack(lut.toneTable[i]) != Pack(IdentityTone(i)) || Pack(lut.gradientTable[i]) != identityGradient) return true;
  return false;
}

// Assigns every member, so nothing from an earlier use of the output survives.
void ReadUnitLensSettings(const UnitEnvironment& environment, LensSettings* out) {
  out->dof = LensDof{};
  out->depthBlur = ReadRange(environment.depthBlurRange);
  out->blurVignette = ReadRange(environment.blurVignetteRange);
  out->colorVignette = ReadColorVignette(environment.colourVignette);
  BuildColorLut(environment.colourCorrection, &out->colorLut);
  out->motionBlurOff = LoadRecord<MotionBlurSettings>(environment.motionBlur).disabled != 0;
}

void DisablePostProcessSettings(LensSettings* out) {
  out->dof = LensDof{};
  out->depthBlur = kDefaultDepthBlur;
  out->blurVignette = kDefaultBlurVignette;
  out->colorVignette = ColorVignette{};
  BuildIdentityLut(&out->colorLut);
  // Differs from a default LensSettings, where motion blur is not suppressed.
  out->motionBlurOff = true;
}

namespace {

// The focus and the near and far blur both records carry under the same names.
template <class Record>
LensDof DofBlurOf(const Record& record) {
  // The physical lens members keep their LensDof defaults here; DofFromOverride replaces them
  // afterwards.
  LensDof dof;
  dof.targetDistance = record.targetDistance;
  dof.nearBlurStrength = ClampPercent(record.nearBlurStrength);
  dof.nearBlurDistance = record.nearBlurDistance;
  dof.nearDepthOfField = record.nearDepthOfField;
  dof.farBlurStrength = ClampPercent(record.farBlurStrength);
  dof.farBlurDistance = record.farBlurDistance;
  dof.farDepthOfField = record.farDepthOfField;
  return dof;
}

}  // namespace

LensDof DofFromCamera(const DepthOfFieldParams& record) { return DofBlurOf(record); }

LensDof DofFromOverride(const DofOverrideRecord& record, float focusDistance) {
  LensDof dof = DofBlurOf(record);
  // Zero is a valid distance; a negative one means none was found, so with a record of 400, -1
  // keeps 400 and 250 replaces it.
  if (focusDistance >= 0.0f) dof.targetDistance = focusDistance;
  dof.physicalLens = record.physicalLens != 0;
  // Copied even when the physical flag is clear; LerpDof puts the defaults back if neither side is
  // physical.
  dof.focalLength = record.focalLength;
  dof.fStop = record.fStop;
  dof.bokehScale = record.bokehScale;
  return dof;
}

void LerpDof(LensDof* a, const LensDof& b, float w) {
  a->targetDistance = LerpFloat(a->targetDistance, b.targetDistance, w);
  a->nearBlurStrength = LerpFloat(a->nearBlurStrength, b.nearBlurStrength, w);
  a->nearBlurDistance = LerpFloat(a->nearBlurDistance, b.nearBlurDistance, w);
  a->nearDepthOfField = LerpFloat(a->nearDepthOfField, b.nearDepthOfField, w);
  a->farBlurStrength = LerpFloat(a->farBlurStrength, b.farBlurStrength, w);
  a->farBlurDistance = LerpFloat(a->farBlurDistance, b.farBlurDistance, w);
  a->farDepthOfField = LerpFloat(a->farDepthOfField, b.farDepthOfField, w);
  // Lens values are interpolated only between two physical lenses: 50 toward 100 at 0.5 gives 75.
  // If only b is physical its values are taken whole, whatever w is; if b is not, a ends with the
  // defaults and its flag cleared.
  if (a->physicalLens && b.physicalLens) {
    a->focalLength = LerpFloat(a->focalLength, b.focalLength, w);
    a->fStop = LerpFloat(a->fStop, b.fStop, w);
    a->bokehScale = LerpFloat(a->bokehScale, b.bokehScale, w);
  } else if (b.physicalLens) {
    a->physicalLens = true;
    a->focalLength = b.focalLength;
    a->fStop = b.fStop;
    a->bokehScale = b.bokehScale;
  } else {
    DefaultLens(a);
  }
}

void LerpRange(LensRange* a, const LensRange& b, float w) {
  a->start = LerpFloat(a->start, b.start, w);
  a->end = LerpFloat(a->end, b.end, w);
  // The weight is not limited here, so the clamp matters: 0 toward 80 at 1.5 would give 120 and is
  // held at 100. Start and end have no such limit.
  a->amount = ClampPercent(LerpFloat(a->amount, b.amount, w));
}

void LerpColorVignette(ColorVignette* a, const ColorVignette& b, float w) {
  a->innerRadius = LerpFloat(a->innerRadius, b.innerRadius, w);
  a->outerRadius = LerpFloat(a->outerRadius, b.outerRadius, w);
  a->centre = Lerp4(a->centre, b.centre, w);
  // Strength blends in alpha along with the colour, so moving toward a disabled vignette fades the
  // alpha while the hue shifts to that vignette's stored colour.
  a->colourA = Lerp4(a->colourA, b.colourA, w);
  a->colourB = Lerp4(a->colourB, b.colourB, w);
}

// Blends all 512 entries as well as the amount, so each call costs the same whatever the weight.
void LerpLut(ColorLut* a, const ColorLut& b, float w) {
  a->amount = LerpFloat(a->amount, b.amount, w);
  for (uint32_t i = 0; i < kLutEntries; ++i) {
    a->toneTable[i] = Lerp4(a->toneTable[i], b.toneTable[i], w);
    a->gradientTable[i] = Lerp4(a->gradientTable[i], b.gradientTable[i], w);
  }
}

// Repeated calls accumulate: an amount of 0 blended toward 100 and then toward 0, both at 0.5,
// ends at 25, while the opposite order ends at 50.
void LerpSettings(LensSettings* a, const LensSettings& b, float w) {
  LerpDof(&a->dof, b.dof, w);
  LerpRange(&a->depthBlur, b.depthBlur, w);
  LerpRange(&a->blurVignette, b.blurVignette, w);
  LerpLut(&a->colorLut, b.colorLut, w);
  LerpColorVignette(&a->colorVignette, b.colorVignette, w);
  // The weight plays no part here: a neighbour with motion blur off suppresses it even at a tiny
  // w.
  a->motionBlurOff = a->motionBlurOff || b.motionBlurOff;
}

// Values are taken as they stand: unlike the stored record, the colour alphas are neither clamped
// nor scaled from percent.
ColorVignette VignetteFromCamera(const PointOverride& group) {
  ColorVignette out;
  out.innerRadius = group.valueA;
  out.outerRadius = group.valueB;
  const Vector3& s = group.screenPoint;
  out.centre = {s.x, s.y, s.z, s.w};
  out.colourA = {group.pointA.x, group.pointA.y, group.pointA.z, group.pointA.w};
  out.colourB = {group.pointB.x, group.pointB.y, group.pointB.z, group.pointB.w};
  return out;
}

}  // namespace zyn
