#pragma once
// One of a player's five aim and traversal target records: the markup (or open ground) she
// aims a traversal move at, with the flight that takes her there and how she attaches. The
// candidate record is the first, the one her targeting and jump commits fill. Runtime only:
// pointers are real pointers.
//
//   zyn::TraversalTargetRecord& candidate = player.candidateTarget;
//   if (candidate.markup != nullptr) ...

#include <cstdint>

#include "engine/anim/layered/AnimSequenceEntry.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;
struct MarkupKindTuning;

/// A world position and two further vectors the jump search places a landing with.
struct TargetPlacement {
  Vector3 position;
  Vector3 first;
  Vector3 second;
};

/// The moving object a jump leaves from: its instance and a matrix index.
struct SupportReference {
  InstanceHandle handle{0, 0};
  int32_t matrixIndex = 0;
};

struct TraversalTargetRecord {
  /// Target kinds the commits use.
  static constexpr int32_t kFreeJumpKind = 13;
  /// Jump kind words.
  static constexpr uint32_t kJumpKindNone = 0;
  static constexpr uint32_t kJumpKindCommitted = 56;
  /// landingHeight of a record whose jump lands nowhere known.
  static constexpr float kNoLandingHeight = -1000000.0f;
  /// The height word of timeVector in a new record, and again when her instance is introduced.
  static constexpr float kUnsetTime = -3000000.0f;
  /// The index words a new record holds: none.
  static constexpr int32_t kNoIndex = -1;
  static constexpr uint32_t kRecordIndices = 4;
  static constexpr uint32_t kShortIndices = 3;

  Markup* markup = nullptr;
  InstanceHandle markupOwner{0, 0};  ///< the markup's owner; {0, 0}: a world markup
  int32_t markupKind = 0;
  const MarkupKindTuning* tuning = nullptr;
  const MarkupKindTuning* jumpRecord = nullptr;  ///< the second record pointer
  uint32_t jumpKind = kJumpKindNone;
  int32_t targetKind = 0;                        ///< the type word
  int32_t segment = 0;                           ///< the target segment of the markup
  float parameter = 0.0f;
  float blend = 0.0f;
  float heading = 0.0f;
  float attachHeading = 0.0f;
  Vector3 attachOffset = {};
  Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 point = {};                  ///< the candidate point
  Vector3 direction = {};
  Vector3 candidateVelocity = {};      ///< the flight velocity in the candidate frame
  Vector3 worldVelocity = {};          ///< the flight velocity in world space
  Vector3 playerPosition = {};         ///< where the player stood at the commit
  Vector3 worldPosition = {};
  TargetPlacement placementA = {};
  TargetPlacement placementB = {};
  float flightTime = 0.0f;
  float attachNodeDifference = 0.0f;
  float distanceFromGround = 0.0f;
  float commitHeading = 0.0f;          ///< the player's heading at the commit
  uint32_t commitTime = 0;             ///< game ms
  uint8_t movingMarkup = 0;
  uint8_t flagByte = 0;
  uint16_t word = 0;
  float attachWord = 0.0f;             ///< the in-air attach word; a ground attach clears it
  SupportReference support;
  Vector3 supportVelocity = {};
  Vector3 markupVelocity = {};              ///< the velocity of the target point on a moving markup
  float landingHeight = kNoLandingHeight;   ///< where a planned jump lands
  /// The take-off an in-air target chose: its request, the frames of it that play, its kind,
  /// and the offset its root motion covers (in her frame turned to the world).
  AnimSequenceEntry takeOffRequest = MakeSequenceEntry(-1);
  float takeOffTime = 0.0f;
  int32_t takeOffKind = 0;
  Vector3 takeOffOffset = {};
  float remainingFlightTime = 0.0f;  ///< frames of the planned flight left
  /// Game-clock ms at the Enter and the Exit of her candidate's jump state (entry 90); the
  /// high words of the stored 64-bit stamps are always 0.
  uint64_t startStamp = 0;
  uint64_t endStamp = 0;
  /// The record's list of 16-bit values, its flag set: bit n lies in word n / 16 at position
  /// n mod 16.
  uint16_t flagWords[2] = {};
  int32_t recordIndices[kRecordIndices] = {kNoIndex, kNoIndex, kNoIndex, kNoIndex};
  int16_t shortIndices[kShortIndices] = {kNoIndex, kNoIndex, kNoIndex};
  uint16_t shortCount = 1;
  float scale = 1.0f;
  Vector3 timeVector = {0.0f, 0.0f, kUnsetTime, 0.0f};  ///< its height word is the record's time
};

}  // namespace zyn
