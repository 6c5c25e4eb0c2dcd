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
#include "game/player/PlayerTargetRecord.h"

namespace zyn {

class Instance;
struct Markup;
struct MarkupKindTuning;

/// A markup the search leaves out, at a parameter (-1: the whole markup).
struct JumpExclusion {
  const Markup* markup;
  int32_t parameter;
};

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
};

/// The flight the solve finds: where it starts and its velocity.
struct JumpFlight {
  Vector3 start = {};
  Vector3 velocity = {};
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
  int32_t targetKind = PlayerTargetRecord::kFreeJumpKind;
  uint8_t flagByte = 0;
  uint16_t word = 0;
};

}  // namespace zyn
