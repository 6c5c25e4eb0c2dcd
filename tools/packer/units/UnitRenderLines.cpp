/*
 * Reads one render statement of a unit's source and stores its values in the unit's fog fields or
 * its environment settings. The first word picks a branch, which reads a fixed sequence of values,
 * checks their ranges and requires the line to end there. Several branches then derive on/off
 * switches from the values and fill in fields the statement has no words for. Bloom, tonemap,
 * adaptation and shafts share one BloomSettings record but touch different fields of it, so their
 * lines can come in any order.
 */
#include "tools/packer/units/UnitRenderLines.h"

#include <cstring>

#include "game/render/ViewFog.h"
#include "game/render/screen/BloomSettings.h"
#include "game/render/screen/SSAOSettings.h"
#include "tools/packer/script/SourceLines.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace packer {
namespace {

constexpr float kRenderByteMax = 255.0f;

// Channels are read as floats and cut to whole bytes, so 127.9 becomes 127. Channels stored before
// a bad one keep their new values.
bool ReadRenderColour(std::istringstream& tokens, uint8_t (&colour)[3]) {
  for (uint8_t& channel : colour) {
    float value = 0.0f;
    // The range test has to come before the cast, since converting a float that doesn't fit a byte
    // is undefined.
    if (!(tokens >> value) || value < 0.0f || value > kRenderByteMax) return false;
    channel = static_cast<uint8_t>(value);
  }
  return true;
}

// One half of the fog block: on, its colour, its two values and a table of one density.
bool ReadFogHalf(std::istringstream& tokens, uint8_t* half) {
  uint8_t colour[3] = {};
  float a = 0.0f, b = 0.0f, density = 0.0f;
  if (!ReadRenderColour(tokens, colour) || !(tokens >> a >> b >> density) || density < 0.0f || density > kRenderByteMax ||
      !AtEnd(tokens))
    return false;
  zyn::FogHalf record;
  // Clearing the whole record first gives any padding and unset fields fixed bytes, so the same
  // line produces the same block each time.
  memset(&record, 0, sizeof(record));
  record.enabled = 1;
  // Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7: 255 128 0 becomes
  // 0xFF8000.
  record.colour = uint32_t(colour[0]) << 16 | uint32_t(colour[1]) << 8 | colour[2];
  record.a = a;
  record.b = b;
  memset(record.table, static_cast<uint8_t>(density), sizeof(record.table));
  // The record is copied out only after the whole line was accepted, so a bad line leaves that
  // half of the block unchanged. A byte copy also makes no demand on the alignment of the
  // destination.
  memcpy(half, &record, sizeof(record));
  return true;
}

}  // namespace

// Expects the stream to stand just after the word that brought it here. Many branches read
// straight into the unit, so after a false result some fields may already hold values from the
// rejected line.
bool ReadUnitRenderLine(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  std::string what;
  tokens >> what;
  UnitEnvironmentSource& environment = unit->environment;
  if (what == "fog") {
    // The conditions run from left to right and stop at the first failure. The comma expression
    // below then sets the message and gives false as the result.
    if (!ReadRenderColour(tokens, unit->fogColour) || !(tokens >> unit->fogNear >> unit->fogFar) || !AtEnd(tokens))
      return (*problem = "expected render fog R G B NEAR FAR", false);
    return true;
  }
  if (what == "ambient") {
    if (!ReadRenderColour(tokens, environment.ambient) || !(tokens >> environment.ambientIntensity) || !AtEnd(tokens))
      return (*problem = "expected render ambient R G B INTENSITY", false);
    return true;
  }
  if (what == "sky") {
    if (!ReadRenderColour(tokens, environment.secondAmbient) || !(tokens >> environment.secondAmbientIntensity) ||
        !AtEnd(tokens))
      return (*problem = "expected render sky R G B INTENSITY", false);
    environment.hasSecondAmbient = true;
    return true;
  }
  if (what == "light") {
    std::string follow;
    if (!ReadRenderColour(tokens, environment.unitLightColour) ||
        !(tokens >> environment.unitLightPitch >> environment.unitLightHeading))
      return (*problem = "expected render light R G B PITCH HEADING [follow]", false);
    // The last word is optional: if nothing is left to read the line is complete, but any word
    // other than follow, or anything after it, is refused.
    if (tokens >> follow) {
      if (follow != "follow" || !AtEnd(tokens))
        return (*problem = "expected render light R G B PITCH HEADING [follow]", false);
      environment.unitLightFollowsCamera = true;
    }
    return true;
  }
  if (what == "distance-fog" || what == "height-fog") {
    // The block holds two halves back to back, distance fog first. Each statement fills its own
    // half and leaves the other as it was, while the single given flag covers both.
    uint8_t* half = environment.fogBlock + (what == "distance-fog" ? 0 : sizeof(zyn::FogHalf));
    if (!ReadFogHalf(tokens, half)) return (*problem = "expected render " + what + " R G B A B DENSITY", false);
    environment.fogBlockGiven = true;
    return true;
  }
  if (what == "lod") {
    float value = 0.0f;
    // Writing the test as not above 0 refuses zero and negative values, and would refuse a NaN
    // too, which a plain comparison with 0 would let through.
    if (!(tokens >> value) || !(value > 0.0f) || !AtEnd(tokens))
      return (*problem = "expected render lod VALUE (above 0)", false);
    environment.lodValue = value;
    return true;
  }
  if (what == "bloom") {
    zyn::BloomSettings& bloom = environment.bloom;
    float* tint = bloom.bloomTint;
    if (!(tokens >> tint[0] >> tint[1] >> tint[2] >> bloom.brightParams[1] >> bloom.quarterBlurSigma >>
          bloom.eighthBlurSigma) ||
        !AtEnd(tokens) || tint[0] < 0.0f || tint[1] < 0.0f || tint[2] < 0.0f)
      return (*problem = "expected render bloom R G B BRIGHTNESS QUARTER-SIGMA EIGHTH-SIGMA", false);
    // There is no separate switch: bloom is on if at least one tint channel is above 0, and a tint
    // of 0 0 0 turns it off.
    bloom.bloomEnabled = tint[0] > 0.0f || tint[1] > 0.0f || tint[2] > 0.0f;
    // These fields have no words in the statement, so they get fixed values whatever they held
    // before.
    bloom.quarterBlurVerticalScale = bloom.eighthBlurVerticalScale = 1.0f;
    bloom.quarterThresholdHigh = bloom.eighthThresholdHigh = 1.0f;
    bloom.bloomIntensity = 1.0f;
    return true;
  }
  if (what == "tonemap") {
    zyn::BloomSettings& tone = environment.bloom;
    if (!(tokens >> tone.exposureStops >> tone.whitePoint >> tone.filmicA >> tone.filmicB >> tone.filmicD >>
          tone.toneMapAmount) ||
        !AtEnd(tokens) || !(tone.whitePoint > 0.0f) || tone.toneMapAmount < 0.0f || tone.toneMapAmount > 1.0f)
      return (*problem = "expected render tonemap STOPS WHITE A B D AMOUNT (white above 0, amount 0 to 1)", false);
    // An amount of 0 passes the range test and serves as the way to switch tone mapping off.
    tone.toneMapEnabled = tone.toneMapAmount > 0.0f;
    tone.toneMapExposureScale = 1.0f;
    return true;
  }
  if (what == "adaptation") {
    zyn::BloomSettings& tone = environment.bloom;
    // The range must not be empty: MIN 1 with MAX 1 is refused. Unlike bloom and tonemap, no
    // accepted value turns adaptation off.
    if (!(tokens >> tone.exposureKey >> tone.adaptationSpeed >> tone.adaptationMin >> tone.adaptationMax) ||
        !AtEnd(tokens) || tone.adaptationSpeed < 0.0f || !(tone.adaptationMax > tone.adaptationMin))
      return (*problem = "expected render adaptation KEY SPEED MIN MAX (speed 0 or more, max above min)", false);
    tone.autoExposure = 1;
    return true;
  }
  if (what == "shafts") {
    zyn::BloomSettings& sun = environment.bloom;
    if (!(tokens >> sun.shaftLength >> sun.shaftIntensityScale >> sun.shaftParam >> sun.shaftDecay >> sun.sunYaw >>
          sun.sunPitch) ||
        !AtEnd(tokens) || sun.shaftIntensityScale < 0.0f || sun.shaftParam < 0.0f)
      return (*problem = "expected render shafts LENGTH STRENGTH CONSTANT DECAY SUN-YAW SUN-PITCH (strength and "
                         "constant 0 or more)",
              false);
    // Both factors have to be above 0. A strength of 0.5 with a constant of 0 is accepted, but
    // leaves the shafts off.
    sun.shaftsEnabled = sun.shaftIntensityScale > 0.0f && sun.shaftParam > 0.0f;
    sun.sunFromAngles = 1;
    return true;
  }
  if (what == "occlusion") {
    zyn::SSAOSettings& ao = environment.occlusion;
    if (!(tokens >> ao.aoStrength >> ao.aoParam0 >> ao.aoParam1 >> ao.aoParam2 >> ao.aoFadeStart >> ao.aoFadeRange) ||
        !AtEnd(tokens) || ao.aoStrength < 0.0f || ao.aoStrength > 1.0f || ao.aoParam1 == 0.0f || ao.aoFadeRange < 0.0f)
      return (*problem = "expected render occlusion STRENGTH A B C FADE-START FADE-RANGE (strength 0 to 1, B not 0, "
                         "range 0 or more)",
              false);
    // A strength inside the accepted range can still leave occlusion off, if it doesn't exceed the
    // settings' own least strength.
    ao.aoEnabled = ao.aoStrength > zyn::SSAOSettings::kLeastStrength;
    return true;
  }
  if (what == "blur-vignette") {
    zyn::RangeRecord& range = environment.blurVignette;
    if (!(tokens >> range.start >> range.end >> range.amount) || !AtEnd(tokens) || range.amount < 0.0f ||
        range.amount > 100.0f)
      return (*problem = "expected render blur-vignette START END AMOUNT (amount 0 to 100)", false);
    // The statement always enables the effect, even with an amount of 0.
    range.enabled = 1;
    return true;
  }
  if (what == "colour-correction") {
    // A gradient of one colour over the tone ramp, mixed in by the amount.
    zyn::ColorCorrectRecord& record = environment.colourCorrection;
    uint32_t colour = 0;
    if (!(tokens >> record.amount) || !Read(tokens, &colour, 0, 0xFFFFFFFF) || !AtEnd(tokens) || record.amount < 0.0f ||
        record.amount > 1.0f)
      return (*problem = "expected render colour-correction AMOUNT 0xAARRGGBB (amount 0 to 1)", false);
    record.gradientEnabled = 1;
    record.amountEnabled = 1;
    // With the same colour at each stop, the gradient gives one result for dark and bright tones
    // alike, and only the amount varies the effect.
    for (uint32_t& stop : record.stops) stop = colour;
    return true;
  }
  // A line with no word after render also ends up here, with nothing after the closing "not".
  return (*problem = "expected render fog, ambient, sky, light, distance-fog, height-fog, lod, bloom, tonemap, "
                     "adaptation, shafts, occlusion, blur-vignette or colour-correction, not " +
                         what,
          false);
}

}  // namespace packer
