#pragma once
// The records of a jump search: the query the player's search reads (filled by
// BuildJumpQuery) and the result it fills, with the solved flight. Runtime only.
//
//   zyn::JumpQuery query;  zyn::BuildJumpQuery(player, &query, tuning, ...);
//   zyn::JumpSearchResult result;
//   if (zyn::GetPlayerJumpSearch().FindJumpTarget(player, query, result)) ...

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"

namespace zyn {

class Instance;
struct Markup;
struct MarkupKindTuning;
struct JumpDefinition;

/// A markup the search leaves out, at a parameter (-1: the whole markup).
struct JumpExclusion {
  const Markup* markup;
  int32_t parameter;
};

/// The fields the jump-target search reads carry these meanings (the accessors name them):
/// facing is the launch velocity in the jumper's frame, direction the extra world velocity,
/// givenHeading the jump's heading, searchValue1 the minimum hit time, searchValue2 the
/// reach distance, startHeight the height raise at the hit, searchAngle2 the largest approach
/// angle, searchAngle1 the landing-facing limit, callerWord the kind parameter, searchLimit
/// the time horizon, tuningWords the two reach extensions, retry the relaxed flag, flagA
/// ignore-motion and flagB use-rotation.
struct JumpQuery {
  Instance* owner = nullptr;
  Vector3 start = {};
  Vector3 facing = {};        ///< y negated, w 0
  Vector3 direction = {};
  float gravity = 0.0f;
  float moveHeading = 0.0f;
  float givenHeading = 0.0f;
  float searchValue1 = 0.0f;
  float searchValue2 = 0.0f;
  float searchAngle1 = 0.0f;  ///< radians
  float startHeight = 0.0f;
  float startBackOffset = 0.0f;
  float startSideOffset = 0.0f;
  float searchAngle2 = 0.0f;  ///< radians
  const uint32_t* searchBlock = nullptr;
  uint16_t callerWord = 0;
  int16_t searchLimit = 0;
  uint16_t tuningWords[2] = {};
  int16_t startMatrixIndex = 0;
  uint8_t retry = 0;
  const MarkupKindTuning* tuning = nullptr;
  uint8_t tuningByte = 0;
  uint8_t flagA = 0;
  uint8_t flagB = 0;
  std::vector<JumpExclusion> exclusions;
  const JumpDefinition* definition = nullptr;  ///< the jump kind the search runs for

  float Heading() const { return givenHeading; }
  float MinimumHitTime() const { return searchValue1; }
  float ReachDistance() const { return searchValue2; }
  float HeightRaise() const { return startHeight; }
  float MaximumApproachAngle() const { return searchAngle2; }
  float LandingFacingLimit() const { return searchAngle1; }
  float KindParameter() const { return static_cast<float>(callerWord); }
  float TimeHorizon() const { return static_cast<float>(searchLimit); }
  float ExtraRadius() const { return static_cast<float>(static_cast<int16_t>(tuningWords[0])); }
  float ExtraForward() const { return static_cast<float>(static_cast<int16_t>(tuningWords[1])); }
  bool Relaxed() const { return retry != 0; }
  bool IgnoresMotion() const { return flagA != 0; }
  bool UsesRotation() const { return flagB != 0; }
};

/// The flight the solve finds: where it starts, its velocity, and the gravity and time it
/// flies under (0: no time known).
struct JumpFlight {
  Vector3 start = {};
  Vector3 velocity = {};
  float gravity = 0.0f;
  float duration = 0.0f;
};

struct JumpSearchResult {
  Markup* markup = nullptr;
  int32_t afterMarkup = -1;
  float flightTime = 0.0f;     ///< negative: none
  Vector3 pointParts[2] = {};  ///< their sum is the attach point
  Vector3 direction = {};
  Vector3 worldPosition = {};
  Vector3 grabOffset = {};
  TargetPlacement placementA = {};
  TargetPlacement placementB = {};
  JumpFlight flight;
  bool hasFlight = false;
  float attachNodeDifference = 0.0f;
  float distanceFromGround = 0.0f;
  float heading = 0.0f;
  float parameter = 0.0f;
  int32_t targetKind = TraversalTargetRecord::kFreeJumpKind;
  uint8_t flagByte = 0;
  uint16_t word = 0;
};

}  // namespace zyn
