/*
 * Copies a weapon's clipping values out of raw record bytes into a plain struct. Read tests the
 * pointer and size once; after that F and V load from offsets that all end at or before kEnd, so
 * neither helper checks bounds itself.
 */
#include "game/player/activities/weapon/WeaponClipData.h"

#include <cstring>

namespace zyn {

namespace weapon_clip_data {

// Goes through memcpy because a byte offset carries no promise of float alignment.
float F(const uint8_t* bytes, uint32_t offset) {
  float v = 0.0f;
  std::memcpy(&v, bytes + offset, sizeof(v));
  return v;
}

// The record packs vectors as 12 bytes without a w, so w is set to 0 here.
Vector3 V(const uint8_t* bytes, uint32_t offset) {
  return {F(bytes, offset), F(bytes, offset + 4), F(bytes, offset + 8), 0.0f};
}

}  // namespace weapon_clip_data

bool WeaponClipData::Read(const uint8_t* bytes, uint32_t size, WeaponClipData* out) {
  using weapon_clip_data::F;
  using weapon_clip_data::V;
  if (bytes == nullptr || size < kEnd) return false;
  for (uint32_t side = 0; side < 2; ++side) {
    const uint32_t at = kBodyLines + side * kBodyLineSize;
    out->lines[side] = {V(bytes, at), V(bytes, at + 12), V(bytes, at + 24), V(bytes, at + 36)};
  }
  out->radius = F(bytes, kRadius);
  out->lowestPitch[kStanding] = F(bytes, kLowestPitchStanding);
  out->lowestPitch[kCrouching] = F(bytes, kLowestPitchCrouching);
  for (uint32_t stance = 0; stance < 2; ++stance) {
    const uint32_t set = kAimProbes + stance * kAimProbeSetSize;
    for (uint32_t side = 0; side < 2; ++side) {
      // Crouching, side 1: 772 + 80 + 36 = 888; its three vectors end at 924, where that stance's
      // pitch lies.
      const uint32_t at = set + side * kAimProbeSideSize;
      out->probes[stance][side] = {V(bytes, at), V(bytes, at + 12), V(bytes, at + 24)};
    }
    out->probePitch[stance] = F(bytes, set + kAimProbePitch);
    out->probeLength[stance] = F(bytes, set + kAimProbeLength);
  }
  out->pitchProbeLength = F(bytes, kPitchProbeLength);
  out->fireDisableDifference = F(bytes, kFireDisableDifference);
  out->pitchRate = F(bytes, kPitchRate);
  return true;
}

}  // namespace zyn
