/*
 * Folds one level of a sound's tree into the next. Parameters accumulate, while a property falls
 * back to the parent only where the own value is unset. The unset test differs by field, so a new
 * field needs the test that matches its default in UnsetSoundProperties.
 */
#include "engine/sound/SoundParams.h"

namespace zyn {

namespace {
constexpr float kUnset = -1.0f;

// Zero is a defined value: -1 over a parent's 20 gives 20, but 0 over 20 stays 0. NaN also falls
// back to the parent.
float Nearest(float own, float parent) { return own >= 0.0f ? own : parent; }
}  // namespace

void CombineSoundParams(const SoundParams& own, const SoundParams& parent, SoundParams* out) {
  out->volume = own.volume * parent.volume;
  out->pitch = own.pitch + parent.pitch;
  out->levelTwo = own.levelTwo * parent.levelTwo;
  out->levelThree = own.levelThree * parent.levelThree;
  out->flags = own.flags | parent.flags;
}

void CombineSoundProperties(const SoundProperties& own, const SoundProperties& parent, SoundProperties* out) {
  // Built in a local copy, so `out` may be the same block as `own` or `parent`.
  SoundProperties result = own;
  const SoundProperties& from = own.positional != 0 ? own : parent;
  for (int i = 0; i < 4; ++i) result.position[i] = from.position[i];
  result.maxDistance = Nearest(own.maxDistance, parent.maxDistance);
  result.minDistance = Nearest(own.minDistance, parent.minDistance);
  result.cullMargin = Nearest(own.cullMargin, parent.cullMargin);
  result.nearPan = Nearest(own.nearPan, parent.nearPan);
  result.farPan = Nearest(own.farPan, parent.farPan);
  result.lfeLevel = Nearest(own.lfeLevel, parent.lfeLevel);
  result.spread = Nearest(own.spread, parent.spread);
  for (int i = 0; i < 16; ++i) result.speakerLevels[i] = Nearest(own.speakerLevels[i], parent.speakerLevels[i]);
  for (int i = 0; i < 2; ++i) result.levels[i] = own.levels[i] != kUnset ? own.levels[i] : parent.levels[i];
  // -1 is a valid pan and is kept; the unset value -2 takes the parent's.
  result.pan = own.pan >= -1.0f ? own.pan : parent.pan;
  result.entry = own.entry != -1 && own.entry != 0 ? own.entry : parent.entry;
  result.type = own.type != 0 ? own.type : parent.type;
  result.curve = own.curve != 0 ? own.curve : parent.curve;
  result.headRelative = static_cast<uint16_t>(own.headRelative | parent.headRelative);
  result.positional = static_cast<uint16_t>(own.positional | parent.positional);
  *out = result;
}

}  // namespace zyn
