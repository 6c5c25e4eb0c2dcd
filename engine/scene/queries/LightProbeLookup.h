#pragma once
// The light-probe lookup: finds the probe cell of a cell group nearest a point by a
// best-first descent of the group's probe tree, blends the cell's lighting coefficients
// towards its neighbours along x, y and z, and tints the result by the probe tint table
// entry of the cell's group, which the game render fills.
//
//   zyn::SetProbeVector(0, {1.0f, 0.9f, 0.8f, 0.0f});
//   float coefficients[27];
//   if (zyn::HasLightProbes(group)) zyn::SampleLightProbes(point, coefficients, group, &tint, &value2, &value1);
//
// The candidate list of the descent is shared: the lookup runs on one thread at a time (the
// scene's).

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/cells/LightProbeData.h"

namespace zyn {

class SceneCellGroup;

/// The room of the descent's candidate list: inserting into a full list drops the entry
/// that lies furthest by near distance (the new one when it is that entry).
inline constexpr uint32_t kProbeCandidateCapacity = 128;

/// Stores an entry of the probe tint table; an index past its three entries is ignored.
void SetProbeVector(uint32_t index, const Vector4& vector);
/// Stores entry 2 of the probe tint table.
void SetThirdProbeVector(const Vector4& vector);
/// An entry of the probe tint table (all entries start at 0); null past its entries.
const Vector4* GetProbeVector(uint32_t index);

/// The group exists and has a probe set with at least one probe and probe storage.
bool HasLightProbes(const SceneCellGroup* owner);
/// The probe cell nearest the point (relative to the owner's origin) and its group, or null
/// when the owner has no probe tree or its root has no children.
const SceneProbeCell* FindProbeCell(const Vector4& point, const SceneCellGroup& owner, const SceneProbeGroup** group);
/// Writes to deltas (27 zeros on entry) the coefficients' change from the cell towards its x
/// and y neighbours at p; when zNeighbour is given, the neighbour chosen on z is written to
/// it (left as it is when none qualifies).
void InterpolateProbeCell(const Vector4& p, const SceneProbeCell& cell, float* deltas, const SceneProbeCell** zNeighbour);
/// Writes the 27 coefficients at the point (zeros when it returns false), the tint and the
/// group's two values; false without an owner or a probe cell.
bool SampleLightProbes(const Vector4& point, float* coefficients, const SceneCellGroup* owner, Vector4* tint,
                       float* value2, float* value1);

}  // namespace zyn
