#pragma once
// Lays out an object's Flammable data (engine/instance/components/FlammableData.h) in a
// record: the data, its profile rows, their overrides and burn curves.
//
//   packer::FlammableDataContents log{.profileIndex = 0};
//   log.profiles.push_back({.shortestBurn = 4, .longestBurn = 6, .curve = {{0, 0}, {1, 1}}});
//   uint32_t at = packer::AppendFlammableData(layout, log);

#include <cstdint>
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

struct FlammableDataContents {
  bool ignitionAllowed = true;
  int32_t profileIndex = zyn::kNoFlammableProfile;
  std::vector<FlammableProfileContents> profiles;
};

/// Appends the data and what it points at; returns the data's offset.
uint32_t AppendFlammableData(ByteLayout& out, const FlammableDataContents& data);

}  // namespace packer
