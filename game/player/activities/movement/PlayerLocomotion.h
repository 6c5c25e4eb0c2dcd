#pragma once
// What the player keeps for her locomotion activities (turning, speed adjustment, wading,
// wall crawling, edge deflection): her three markup links, her attachment to the target
// markup, her ground and wall normals, water state and speed scale, the edge list her edge
// probe fills each frame, and the contact directions and summary the edge activities keep.
//
//   zyn::PlayerLocomotion& l = player.locomotion;
//   if (l.edgeCount > 0 && l.passOverCount < l.edgeCount) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/activities/movement/VectorHistory.h"

namespace zyn {

struct PredictionRequest;

/// The surface of an edge as the deflection reads it: its material's first two flag bytes
/// when it has a material record, else its collision flag word.
struct EdgeSurface {
  /// Material flag bits: byte 0 bit 0 pass-over, byte 1 bit 5 deflect anyway.
  static constexpr uint8_t kMaterialPassOver = 0x01;
  static constexpr uint8_t kMaterialDeflectAnyway = 0x20;
  /// Collision flag bits of a surface without a material record.
  static constexpr uint32_t kCollisionPassOver = 1u << 8;
  static constexpr uint32_t kCollisionDeflectAnyway = 1u << 21;

  bool hasMaterial = false;
  uint8_t materialFlags[2] = {};
  uint32_t collisionFlags = 0;

  bool PassOver() const {
    return hasMaterial ? (materialFlags[0] & kMaterialPassOver) != 0 : (collisionFlags & kCollisionPassOver) != 0;
  }
  bool DeflectAnyway() const {
    return hasMaterial ? (materialFlags[1] & kMaterialDeflectAnyway) != 0
                       : (collisionFlags & kCollisionDeflectAnyway) != 0;
  }
};

/// One edge near her: its surface (null: none), normal, nearest point and distance.
struct EdgeRecord {
  const EdgeSurface* surface = nullptr;
  Vector3 normal = {};
  Vector3 point = {};
  float distance = 0.0f;
  uint8_t deflect = 0;  ///< non-zero: the edge deflects velocity and force
};

struct PlayerLocomotion {
  static constexpr uint32_t kMaxEdges = 32;
  static constexpr uint32_t kMaxContactDirections = 20;
  static constexpr uint32_t kContactHistorySamples = 15;
  /// The water surface height that means none is known.
  static constexpr float kNoWaterSurface = -16384000.0f;

  MarkupLink grabLink;
  MarkupLink secondaryLink;
  MarkupLink coverLink;
  /// The prediction requests that steer each link's refresh (loaded records; null: not in use).
  const PredictionRequest* grabRequest = nullptr;
  const PredictionRequest* secondaryRequest = nullptr;
  const PredictionRequest* coverRequest = nullptr;

  // Her attachment to the target markup.
  Vector3 attachNormal = {};
  float facingOffset = 0.0f;   ///< 0 along the attach direction, pi against it
  int32_t attachedSide = 0;    ///< 1 along, 2 against
  int32_t beamTurn = 0;        ///< the beam turn word: 0, or 1 and 2 swapped by each turn-around
  Vector3 targetAxis = {1.0f, 0.0f, 0.0f, 0.0f};  ///< the targeting code's unit axis

  Vector3 groundNormals[2] = {};  ///< the contact normal and the one before
  Vector3 wallNormal = {};        ///< the wall her wall-crawl activities keep

  // Water.
  bool inWater = false;           ///< she is in a water volume
  float waterDepth = 0.0f;
  float waterSurface = kNoWaterSurface;
  int16_t wadingDepth = 0;

  float speedScale = 1.0f;        ///< her movement speed scale
  /// The gait goal last chosen for her state goal slot (kNoGait: none of the three).
  static constexpr int32_t kNoGait = -1, kWalk = 0, kRun = 1, kSprint = 2;
  int32_t gait = kNoGait;
  uint8_t onSlope = 0;            ///< her slope byte: the slope movement runs
  int32_t stance = 0;             ///< 4: the stance with its own outer edge distance

  // The edge list (the edge probe's) and the contact directions recorded from it.
  EdgeRecord edges[kMaxEdges] = {};
  uint32_t edgeCount = 0;
  uint8_t passOverCount = 0;      ///< edges of the list whose surface passes over
  Vector3 contactDirections[kMaxContactDirections] = {};
  uint32_t contactCount = 0;
  uint32_t lastContactTime = 0;   ///< play ms
  Vector3 rightContact = {};
  Vector3 leftContact = {};
  VectorHistory<kContactHistorySamples> contactHistory;

  uint8_t turnInProgress = 0;  ///< her turn-in-progress byte (the desired-direction turns clear it)

  // The desired direction's smoothing.
  Vector3 smoothedDirection = {};
  bool hasSmoothedDirection = false;
  uint32_t smoothingStart = 0;      ///< play ms
};

}  // namespace zyn
