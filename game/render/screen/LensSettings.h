#pragma once
// The lens effect's settings: depth of field, depth blur, blur vignette, the colour look-up
// table and the colour vignette, as the effect blends them each frame from the camera unit,
// its neighbours, the camera's lens values and the view's override layers; the stored records
// they are read from; and the blends between two settings.
//
//   zyn::LensSettings settings;                                 // the defaults
//   zyn::ReadUnitLensSettings(environment, &settings);          // one unit's blocks
//   zyn::LerpSettings(&settings, neighbour, weight);            // toward a neighbour's
//
// Every stored record is read by copy from unaligned bytes; percentages are clamped to 0..100.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct DepthOfFieldParams;
struct PointOverride;
struct UnitEnvironment;

inline constexpr uint32_t kLutEntries = 256;

/// a + (b - a) w.
inline float LerpFloat(float a, float b, float w) { return a + (b - a) * w; }
inline constexpr uint32_t kGradientStops = 32;

/// A range as level data stores it (depth blur, blur vignette): read as {start, end,
/// clamp(amount, 0, 100)}, amount 0 when not enabled.
struct RangeRecord {
  uint8_t enabled;
  uint8_t pad[3];
  float start;
  float end;
  float amount;  ///< percent
};
static_assert(sizeof(RangeRecord) == 16);

/// A colour vignette as stored; colours with red in the low byte (0xAABBGGRR).
struct ColorVignetteRecord {
  uint8_t enabled;
  uint8_t pad[3];
  float innerRadius;
  float outerRadius;
  float colourBStrength;  ///< percent
  uint32_t colourB;
  uint32_t colourA;
  float colourAStrength;  ///< percent
  float centreX;
  float centreY;
};
static_assert(sizeof(ColorVignetteRecord) == 36);

/// A colour correction as stored (the unit block and the override's data alike).
struct ColorCorrectRecord {
  static constexpr uint32_t kStoredBytes = 2224;
  uint8_t enabled;
  uint8_t pad1[3];
  float levels[5];  ///< input black, input white, output black, output white (0..255), gamma
  float toneInputs[kLutEntries];
  uint8_t alphaCurveEnabled;
  uint8_t pad1049[3];
  float alphaCurveBias;
  float alphaCurve[kLutEntries];
  uint8_t gradientEnabled;
  uint8_t pad2081[3];
  uint32_t stops[kGradientStops];  ///< 0xAARRGGBB
  uint8_t amountEnabled;
  uint8_t pad2213[3];
  float amount;
  uint8_t reserved2220[4];
};
static_assert(sizeof(ColorCorrectRecord) == ColorCorrectRecord::kStoredBytes);
static_assert(offsetof(ColorCorrectRecord, toneInputs) == 24 && offsetof(ColorCorrectRecord, alphaCurveEnabled) == 1048);
static_assert(offsetof(ColorCorrectRecord, alphaCurveBias) == 1052 && offsetof(ColorCorrectRecord, alphaCurve) == 1056);
static_assert(offsetof(ColorCorrectRecord, gradientEnabled) == 2080 && offsetof(ColorCorrectRecord, stops) == 2084);
static_assert(offsetof(ColorCorrectRecord, amountEnabled) == 2212 && offsetof(ColorCorrectRecord, amount) == 2216);

/// Motion-blur settings (the unit block and the override's data alike).
struct MotionBlurSettings {
  float rotationThreshold;     ///< degrees per 1/30 s
  float translationThreshold;  ///< world units per 1/30 s
  float rampTime;              ///< seconds
  uint8_t disabled;
  uint8_t pad13[3];
  float depthStart;  ///< x 0.005 when read
  float depthEnd;    ///< x 0.005 when read
  float depthScale;
  float depthParameter;
  uint8_t objectMotion;
  uint8_t pad33[3];
  float amount;
};
static_assert(sizeof(MotionBlurSettings) == 40);
static_assert(offsetof(MotionBlurSettings, depthStart) == 16 && offsetof(MotionBlurSettings, amount) == 36);

/// A depth-of-field override's data.
struct DofOverrideRecord {
  uint32_t focusHandle[2];  ///< {slot, unique id}; both 0 for none
  float targetDistance;
  float nearBlurStrength;
  float nearBlurDistance;
  float nearDepthOfField;
  float farBlurStrength;
  float farBlurDistance;
  float farDepthOfField;
  uint8_t physicalLens;
  uint8_t pad37[3];
  float focalLength;
  float fStop;
  float bokehScale;
};
static_assert(sizeof(DofOverrideRecord) == 52);

struct LensDof {
  static constexpr float kDefaultFocalLength = 50.0f;
  static constexpr float kDefaultFStop = 1.4f;
  static constexpr float kDefaultBokehScale = 1.0f;
  float targetDistance = 400.0f;
  float nearBlurStrength = 0.0f;  ///< percent
  float nearBlurDistance = 100.0f;
  float nearDepthOfField = 100.0f;
  float farBlurStrength = 0.0f;   ///< percent
  float farBlurDistance = 100.0f;
  float farDepthOfField = 100.0f;
  bool physicalLens = false;
  float focalLength = kDefaultFocalLength;
  float fStop = kDefaultFStop;
  float bokehScale = kDefaultBokehScale;
};

struct LensRange {
  float start;
  float end;
  float amount;  ///< percent
};
inline constexpr LensRange kDefaultDepthBlur = {6000.0f, 10000.0f, 0.0f};
inline constexpr LensRange kDefaultBlurVignette = {0.5f, 1.0f, 0.0f};

/// Row 0 of the look-up texture is the tone table, row 1 the gradient table.
struct ColorLut {
  float amount = 0.0f;
  Vector4 toneTable[kLutEntries] = {};
  Vector4 gradientTable[kLutEntries] = {};
};

struct ColorVignette {
  float innerRadius = 0.5f;
  float outerRadius = 1.0f;
  Vector4 centre = {0.5f, 0.5f, 0.0f, 0.0f};  ///< x, y and two more values
  Vector4 colourA = {};                       ///< alpha: the strength
  Vector4 colourB = {};
};

struct LensSettings {
  LensDof dof;
  LensRange depthBlur = kDefaultDepthBlur;
  LensRange blurVignette = kDefaultBlurVignette;
  ColorLut colorLut;
  ColorVignette colorVignette;
  bool motionBlurOff = false;  ///< motion blur suppressed this frame
};

/// The stored range; amount clamped, 0 when not enabled.
LensRange ReadRange(const uint8_t* record);
/// The stored vignette's radii, centre and colours (their alphas the strengths x 0.01, 0
/// when not enabled).
ColorVignette ReadColorVignette(const uint8_t* record);
/// The look-up table of a stored colour correction.
void BuildColorLut(const uint8_t* record, ColorLut* out);
/// The table that changes nothing: tone entry i = (i, i, i, max(i, 1)) / 255, gradient
/// entry (0, 0, 0, 0.5), amount 0.
void BuildIdentityLut(ColorLut* out);
/// True when any entry packs (PackColorARGB) differently from the identity's.
bool LutDiffersFromIdentity(const ColorLut& lut);

/// The depth blur, blur vignette, colour vignette, table and motion-blur switch of one
/// unit's stored blocks; the depth of field to its defaults.
void ReadUnitLensSettings(const UnitEnvironment& environment, LensSettings* out);
/// What a unit's settings become with post-processing disabled.
void DisablePostProcessSettings(LensSettings* out);

/// The camera's (or the view's) depth-of-field record as a lens: strengths clamped, no
/// physical lens.
LensDof DofFromCamera(const DepthOfFieldParams& record);
/// An override's depth of field; `focusDistance` replaces the target distance when >= 0.
LensDof DofFromOverride(const DofOverrideRecord& record, float focusDistance);

/// a + (b - a) w on each float; the lens values as the two sides' physical flags say.
void LerpDof(LensDof* a, const LensDof& b, float w);
/// The range moved toward b by w, its amount clamped to 0..100.
void LerpRange(LensRange* a, const LensRange& b, float w);
void LerpColorVignette(ColorVignette* a, const ColorVignette& b, float w);
void LerpLut(ColorLut* a, const ColorLut& b, float w);
/// Every part lerped; the motion-blur switch is either side's.
void LerpSettings(LensSettings* a, const LensSettings& b, float w);

/// The camera's colour-vignette group (the view's point override record) as a vignette.
ColorVignette VignetteFromCamera(const PointOverride& group);

}  // namespace zyn
