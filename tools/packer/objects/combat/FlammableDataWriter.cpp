/*
 * Serialises an object's fire and burn profiles into a ByteLayout. AppendFlammableData reserves
 * the fixed-size record, lets PutFire fill the fire part and append its text and flame points, and
 * then adds one table of profiles. PutProfile fills a row of that table and appends the row's
 * overrides and burn curve. Places are passed around as offsets, which stay usable as the layout
 * grows. Pointers are written only for parts that have content.
 */
#include "tools/packer/objects/combat/FlammableDataWriter.h"

#include <cstddef>

namespace packer {

namespace {

using zyn::FlammableData;
using zyn::FlammableOverride;
using zyn::FlammableProfile;

// Fills a row that is already reserved; the row's own arrays go to the end of the layout, behind
// the whole profile table.
void PutProfile(ByteLayout& out, uint32_t at, const FlammableProfileContents& profile) {
  out.Put<float>(at + offsetof(FlammableProfile, shortestBurn), profile.shortestBurn);
  out.Put<float>(at + offsetof(FlammableProfile, longestBurn), profile.longestBurn);
  out.Put<uint32_t>(at + offsetof(FlammableProfile, partSource), profile.partSource);
  out.Put<uint8_t>(at + offsetof(FlammableProfile, neededForAskingIgnition), profile.neededForAskingIgnition ? 1 : 0);
  out.Put<uint8_t>(at + offsetof(FlammableProfile, effectsStartDisabled), profile.effectsStartDisabled ? 1 : 0);
  // Written outside the test below, so a profile without overrides still gets an explicit count of
  // zero.
  out.Put<uint32_t>(at + offsetof(FlammableProfile, overrideCount), static_cast<uint32_t>(profile.overrides.size()));
  out.Put<uint32_t>(at + offsetof(FlammableProfile, ignitionEffect), profile.ignitionEffect);
  out.Put<uint32_t>(at + offsetof(FlammableProfile, stage2Effect), profile.stage2Effect);
  out.Put<uint32_t>(at + offsetof(FlammableProfile, stage3Effect), profile.stage3Effect);
  if (!profile.overrides.empty()) {
    // The overrides get one block and are filled field by field. Override k starts k *
    // sizeof(FlammableOverride) bytes in, so the third one lies two sizes past the start.
    const uint32_t overrides = out.Append(profile.overrides.size() * sizeof(FlammableOverride));
    out.Point(at + offsetof(FlammableProfile, overrides), overrides);
    for (size_t k = 0; k < profile.overrides.size(); ++k) {
      const auto entry = static_cast<uint32_t>(overrides + k * sizeof(FlammableOverride));
      out.Put<uint16_t>(entry + offsetof(FlammableOverride, partIndex), profile.overrides[k].partIndex);
      out.Put<uint8_t>(entry + offsetof(FlammableOverride, startAtStageZero), profile.overrides[k].startAtStageZero);
      out.Put<uint8_t>(entry + offsetof(FlammableOverride, invertEffects), profile.overrides[k].invertEffects);
    }
  }
  // The curve is reached through two pointers: the profile points at a BurnCurve, which holds a
  // count and points at the samples. An empty curve creates neither.
  if (!profile.curve.empty()) {
    const uint32_t curve = out.Append(sizeof(zyn::BurnCurve));
    // Written at offset 0 of the curve without offsetof, so the count has to remain BurnCurve's
    // first word.
    out.Put<uint32_t>(curve, static_cast<uint32_t>(profile.curve.size()));
    out.Point(curve + offsetof(zyn::BurnCurve, points), out.AppendArray(profile.curve));
    out.Point(at + offsetof(FlammableProfile, burnCurve), curve);
  }
}

// Fills only the fire's share of the record; ignitionAllowed, profileIndex and the profile pointer
// are left to AppendFlammableData.
void PutFire(ByteLayout& out, uint32_t at, const FireContents& fire) {
  out.Put<float>(at + offsetof(FlammableData, initialFuel), fire.initialFuel);
  out.Put<float>(at + offsetof(FlammableData, burnRate), fire.burnRate);
  out.Put<float>(at + offsetof(FlammableData, heatPerContact), fire.heatPerContact);
  out.Put<float>(at + offsetof(FlammableData, ignitionResistance), fire.ignitionResistance);
  out.Put<float>(at + offsetof(FlammableData, resistanceRecovery), fire.resistanceRecovery);
  out.Put<float>(at + offsetof(FlammableData, spreadValue), fire.spreadValue);
  out.Put<float>(at + offsetof(FlammableData, areaDamageRate), fire.areaDamageRate);
  out.Put<uint8_t>(at + offsetof(FlammableData, damagesSelf), fire.damagesSelf ? 1 : 0);
  out.Put<uint8_t>(at + offsetof(FlammableData, damagesOwnerOnly), fire.damagesOwnerOnly ? 1 : 0);
  out.Put<uint8_t>(at + offsetof(FlammableData, areaDamage), fire.areaDamage ? 1 : 0);
  out.Put<uint8_t>(at + offsetof(FlammableData, threatens), fire.threatens ? 1 : 0);
  out.Put<uint32_t>(at + offsetof(FlammableData, flamePointCount), static_cast<uint32_t>(fire.flamePoints.size()));
  out.Put<float>(at + offsetof(FlammableData, startValue), fire.startValue);
  // The two arrays have three elements of four bytes each, so one loop serves both: i = 2 writes 8
  // bytes past the start of each. Changing the length of one means splitting the loop.
  for (uint32_t i = 0; i < 3; ++i) {
    out.Put<uint32_t>(at + offsetof(FlammableData, effects) + i * sizeof(uint32_t), fire.effects[i]);
    out.Put<float>(at + offsetof(FlammableData, repulsor) + i * sizeof(float), fire.repulsor[i]);
  }
  out.Put<uint32_t>(at + offsetof(FlammableData, navMode), fire.navMode);
  out.Put<uint32_t>(at + offsetof(FlammableData, threatOnIgnition), fire.threatOnIgnition);
  out.Put<int32_t>(at + offsetof(FlammableData, falloffPercent), fire.falloffPercent);
  out.Put<uint32_t>(at + offsetof(FlammableData, damageType), fire.damageType);
  out.Put<int32_t>(at + offsetof(FlammableData, firstMarker), fire.firstMarker);
  out.Put<uint8_t>(at + offsetof(FlammableData, damagedByFires), fire.damagedByFires ? 1 : 0);
  for (uint32_t i = 0; i < 2; ++i)
    out.Put<float>(at + offsetof(FlammableData, threatRanges) + i * sizeof(float), fire.threatRanges[i]);
  // The text is appended before the flame points. Swapping the two blocks moves both in the
  // record, though the pointers would still follow them.
  if (!fire.effectSegment.empty())
    out.Point(at + offsetof(FlammableData, effectSegment), out.AppendText(fire.effectSegment));
  if (!fire.flamePoints.empty())
    out.Point(at + offsetof(FlammableData, flamePoints), out.AppendArray(fire.flamePoints));
}

}  // namespace

uint32_t AppendFlammableData(ByteLayout& out, const FlammableDataContents& data) {
  const uint32_t at = out.Append(sizeof(FlammableData));
  // Runs before the profile table is reserved, so the fire's text and flame points lie between the
  // record and the profiles.
  PutFire(out, at, data.fire);
  out.Put<uint32_t>(at + offsetof(FlammableData, ignitionAllowed), data.ignitionAllowed ? 1 : 0);
  // The index goes out as given and no number of profiles is written beside it, so matching the
  // index to the rows is up to the caller.
  out.Put<int32_t>(at + offsetof(FlammableData, profileIndex), data.profileIndex);
  if (data.profiles.empty()) return at;
  // All rows are reserved before the first is filled, because PutProfile appends overrides and
  // curves that would otherwise fall between rows.
  const uint32_t rows = out.Append(data.profiles.size() * sizeof(FlammableProfile));
  out.Point(at + offsetof(FlammableData, profiles), rows);
  for (size_t i = 0; i < data.profiles.size(); ++i) {
    PutProfile(out, static_cast<uint32_t>(rows + i * sizeof(FlammableProfile)), data.profiles[i]);
  }
  return at;
}

}  // namespace packer
