#pragma once
// Lays out an object's Flammable data (engine/instance/components/FlammableData.h) in a
// record: the data with its fire and flame points, its profile rows, their overrides and burn curves.
//
//   packer::FlammableDataContents log{.profileIndex = 0};
//   log.profiles.push_back({.shortestBurn = 4, .longestBurn = 6, .curve = {{0, 0}, {1, 1}}});
//   uint32_t at = packer::AppendFlammableData(layout, log);

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/components/FlammableData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct FlammableOverrideContents {
  uint16_t partIndex = 0;
  bool startAtStageZero = false;
  bool invertEffects = false;
};

struct FlammableProfileContents {
  float shortestBurn = 0.0f;
  float longestBurn = 0.0f;
  uint32_t partSource = 0;
  bool neededForAskingIgnition = false;
  bool effectsStartDisabled = false;
  std::vector<FlammableOverrideContents> overrides;
  std::vector<zyn::CurvePoint> curve;  // empty: no curve
  uint32_t ignitionEffect = 0;
  uint32_t stage2Effect = 0;
  uint32_t stage3Effect = 0;
};

/// The fire of the data (see zyn::FlammableData for each field).
struct FireContents {
  float initialFuel = 0.0f;
  float burnRate = 0.0f;
  float heatPerContact = 0.0f;
  float ignitionResistance = 0.0f;
  float resistanceRecovery = 0.0f;
  float spreadValue = 0.0f;
  float areaDamageRate = 0.0f;
  bool damagesSelf = false;
  bool damagesOwnerOnly = false;
  bool areaDamage = false;
  bool threatens = false;
  std::string effectSegment;  // empty: none
  std::vector<zyn::FlamePointData> flamePoints;
  float startValue = 0.0f;
  uint32_t effects[3] = {};
  uint32_t navMode = zyn::kFireNavNone;
  float repulsor[3] = {};
  uint32_t threatOnIgnition = 0;
  int32_t falloffPercent = 0;
  uint32_t damageType = 0;
  int32_t firstMarker = 0;
  bool damagedByFires = true;
  float threatRanges[2] = {};
};

struct FlammableDataContents {
  FireContents fire;
  bool ignitionAllowed = true;
  int32_t profileIndex = zyn::kNoFlammableProfile;
  std::vector<FlammableProfileContents> profiles;
};

/// Appends the data and what it points at; returns the data's offset.
uint32_t AppendFlammableData(ByteLayout& out, const FlammableDataContents& data);

}  // namespace packer
