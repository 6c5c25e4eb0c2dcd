#pragma once
// The search for a cover point: among the cover points of every loaded unit, the filters of
// the query (distance windows, types, restrictions, angle and flank tests), a score (lower is
// better) that keeps the five best, and the first of these that passes the expensive checks
// (sight from the point, allies near it, its place on the navigation graph, reachability).
//
//   CoverQuery q;
//   q.Setup(npc.instance, threat, 200.0f, 1500.0f, 1, 0.0f, 0.0f);
//   q.checkSight = 1;
//   if (zyn::CoverPoint* point = q.Find()) npc.EnterCover({q.resultRef[0], q.resultRef[1]});

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcData.h"

namespace zyn {
class Instance;
}

class CoverQuery {
 public:
  /// Values of `kind`.
  static constexpr int32_t kNoSearch = 0, kPlain = 1, kFlankOnly = 2, kPreferFlank = 3;
  /// Candidates kept for the expensive checks.
  static constexpr uint32_t kCandidates = 5;

  /// Fills the query with these and the defaults; the reachability limits come from the
  /// querier's NPC data (by the angle mode), else the fixed ones.
  void Setup(zyn::Instance* querier, zyn::Instance* threat, float minDistance, float maxDistance, int32_t angleMode,
             float minThreatDistance, float maxThreatDistance);
  /// The chosen point (its reference in `resultRef`, whether it flanks in `resultFlanking`);
  /// null when none passes.
  zyn::CoverPoint* Find();

  zyn::Vector3 origin = {};
  zyn::Vector3 storedOrigin = {};
  zyn::Instance* querier = nullptr;
  zyn::Instance* threat = nullptr;
  float minDistance = 0.0f, maxDistance = 0.0f;
  float minThreatDistance = 0.0f, maxThreatDistance = 0.0f;
  int32_t spawnGroup = -1;
  float angleLimit = 1.5707964f;
  float yawWeight = 0.0f;
  float randomFactor = 0.0f;
  float rearRadius = -1.0f, sideRadius = -1.0f;
  float rearFactor = 1.0f, sideFactor = 1.0f;
  int32_t angleMode = 0;
  int32_t kind = kPlain;
  NpcCoverPathParams pathParams = {20, 5, 2.0f};
  uint8_t checkSight = 0;
  uint8_t requireTypeA = 0, requireTypeB = 0, requireTypeC = 0, requireTypeD = 0;
  uint8_t useGivenOrigin = 0, storeOrigin = 0;
  uint8_t excludeMarked = 0, requireMarked = 0;
  int16_t resultRef[2] = {-1, -1};
  uint8_t resultFlanking = 0;

  /// What the last Find did: points that reached the score, candidates taken into the list.
  uint32_t pointsScored = 0;
  uint32_t candidatesKept = 0;
};
