#pragma once
// The crow's reading of its surroundings, free of the node so it can be checked alone: which
// way its three heading probes point it, how far the nearest obstacle ahead lies, and how
// strongly a threat at some distance startles it.
//
//   zyn::nodes::ProbeHeading way = zyn::nodes::ChooseProbeHeading(probes, onGround, turnSpeed);
//   if (way.blocked) ...

#include "engine/core/math/Vector.h"
#include "engine/instance/objects/FamilyProbeElements.h"
#include "game/components/neighbours/ThreatStimulus.h"

namespace zyn::nodes {

/// The three heading probes: forward, left and right; an element the record lacks is null.
struct HeadingProbes {
  const ProbeElementReading* forward = nullptr;
  const ProbeElementReading* left = nullptr;
  const ProbeElementReading* right = nullptr;
};

/// Where the heading probes point. Without a forward element there is no heading.
struct ProbeHeading {
  bool found = false;
  float heading = 0.0f;           ///< radians
  float obstacleDistance = 0.0f;  ///< ahead: on the ground 0 without a hit, in flight kNoObstacle
  bool blocked = false;           ///< an obstacle nearer than kBlockedDistance
  bool keepHeading = false;       ///< on the ground: the way ahead is open, no turn is wanted
};

/// The obstacle distance in flight when the forward probe hits nothing.
inline constexpr float kNoObstacle = 999.0f;
/// An obstacle nearer than this blocks the way.
inline constexpr float kBlockedDistance = 40.0f;

/// The forward segment, replaced by each side segment that hits farther away; nudged a degree
/// off a lone side hit, and turned aside when all three hit (on the ground a quarter turn, in
/// flight a share of the current turn speed).
ProbeHeading ChooseProbeHeading(const HeadingProbes& probes, bool onGround, float turnSpeed);

/// The threat's strength at `distance` from its source: its amount, weighed down by its
/// falloff (the curve at distance / outer radius, or linear between the inner and the outer
/// radius) when the threat asks for it and has an outer radius.
float ThreatStrengthAt(const ThreatStimulus& threat, float distance);

}  // namespace zyn::nodes
