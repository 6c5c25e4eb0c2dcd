#pragma once
// The geometry of an NPC's escape, apart from the NPC: the direction it runs away from a
// threat (wandering slowly over the state control's running time), where a run that comes up
// short on the navigation goes instead, how far from the threat it is safe, how often it
// re-plans, and when a newly found destination may replace the current one.
//
//   const zyn::Vector3 v = FleeRunDirection(forward, away, seconds);
//   if (!KeepsFleeDestination(found, current, npcAt, toThreat)) current = found;

#include <functional>

#include "engine/core/math/Vector.h"

/// The wanted escape length is this many flee distances.
inline constexpr float kFleeLengthFactor = 2.0f;
/// Safe distance in flee distances: from a threat instance, from a fixed point.
inline constexpr float kFleeSafeFromInstance = 1.2f;
inline constexpr float kFleeSafeFromPoint = 0.5f;
/// The re-plan period when the tuning gives none, in seconds.
inline constexpr float kFleeDefaultReplanSeconds = 5.0f;
/// A projected run farther than this that still comes up short is pulled back by kFleePullBack.
inline constexpr float kFleeFarRun = 1000.0f;
inline constexpr float kFleePullBack = 200.0f;

/// The horizontal direction from the threat point to the base, normalised; the NPC's forward
/// vector when the threat stands within 1.0 of the base horizontally.
zyn::Vector3 FleeAwayDirection(const zyn::Vector3& base, const zyn::Vector3& threat, const zyn::Vector3& forward);

/// The unit direction of the run: mostly away from the threat, partly along the NPC's forward
/// vector, wandering with `seconds`; the zero vector when the terms cancel.
zyn::Vector3 FleeRunDirection(const zyn::Vector3& forward, const zyn::Vector3& away, float seconds);

/// The sideways wandering direction taken when the run came up short close by.
zyn::Vector3 FleeSideDirection(const zyn::Vector3& away, float seconds);

/// The point 200 short of `reached` on the line from `from`, for a short run longer than 1000.
zyn::Vector3 FleePulledBack(const zyn::Vector3& from, const zyn::Vector3& reached);

/// 1.2 x the flee distance from a threat instance, 0.5 x from a point.
float FleeSafeDistance(float fleeDistance, bool fromInstance);

/// The tuning's re-plan period; 5 s when it is 0 or less.
float FleeReplanSeconds(float tuned);

/// Whether the current destination stays: the new one lies within 100 of it, or is nearer to
/// the NPC, or heads toward the threat (`toThreat`, zero without one) while the current one
/// lies away from it more than 500 from the NPC.
bool KeepsFleeDestination(const zyn::Vector3& found, const zyn::Vector3& current, const zyn::Vector3& npcAt,
                          const zyn::Vector3& toThreat);

/// The navigation projection the destination search uses (nearest navigable point within 50).
using FleeProjection = std::function<zyn::Vector3(const zyn::Vector3&)>;

/// Where the NPC at `npcAt` runs when no flee point is searched: `fleeDistance` x 2 along the
/// run direction from the threat point seen from `base`, projected; a projected run short of
/// that length but farther than 1000 pulled 200 back and projected again; a short run close by
/// replaced by one along the sideways wandering direction.
zyn::Vector3 FleeDestinationAway(const zyn::Vector3& npcAt, const zyn::Vector3& base, const zyn::Vector3& threat,
                                 const zyn::Vector3& forward, float seconds, float fleeDistance,
                                 const FleeProjection& project);
