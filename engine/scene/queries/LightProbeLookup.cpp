/*
 * Finds the light probe cell nearest a point by descending a tree of bounding spheres, then blends
 * that cell's coefficients with those of its neighbours along x, y and z. SampleLightProbes drives
 * the whole path: it moves the point into the owner's space, calls FindProbeCell, interpolates
 * around the cell and around its z neighbour, and mixes the two. The descent works in one global
 * candidate list and the tint comes from a global table, so lookups must not overlap each other or
 * a table write.
 */
#include "engine/scene/queries/LightProbeLookup.h"

#include <cmath>

#include "engine/scene/cells/SceneCellGroup.h"

namespace zyn {

namespace {

constexpr uint32_t kCoefficients = SceneProbeCell::kCoefficientCount;
constexpr float kTintByteScale = 1.0f / 255.0f;

// Multipliers for the tint of a sampled group, which picks its entry by tintIndex.
Vector4 g_probeTint[SceneProbeGroup::kTintEntries] = {};

struct ProbeCandidate {
  const SceneProbeTreeNode* node;
  float nearDistance;
  float farDistance;
};

/// The descent's candidates in ascending order of near distance.
struct CandidateList {
  ProbeCandidate entries[kProbeCandidateCapacity];
  uint32_t count = 0;

  // Adds a node by the distance range its sphere covers, and prunes with it. With ranges 1 to 3
  // and 6 to 8 listed, a node at distance 3.5 with radius 1.5 covers 2 to 5: it goes in second,
  // and 6 to 8 is dropped because it starts beyond 5. The near distance is negative when the point
  // is inside the sphere.
  void Insert(const SceneProbeTreeNode& node, const Vector4& point) {
    const float dx = point.x - node.centre[0], dy = point.y - node.centre[1], dz = point.z - node.centre[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float nearDistance = d - node.radius, farDistance = d + node.radius;
    uint32_t at = 0;
    for (; at < count && entries[at].nearDistance <= nearDistance; ++at) {
      // Something already listed lies wholly nearer than the node can come.
      if (entries[at].farDistance < nearDistance) return;
    }
    // Entries from the insertion point on that start beyond the node's far side lose to it.
    uint32_t kept = at;
    while (kept < count && entries[kept].nearDistance <= farDistance) ++kept;
    // Cutting the tail here is enough, since ascending near distances put every entry after the
    // first loser beyond the far side too.
    count = kept;
    // A full list gives up its farthest-starting entry, unless the new node would itself come
    // last.
    if (count == kProbeCandidateCapacity) {
      if (at == count) return;
      --count;
    }
    for (uint32_t i = count; i > at; --i) entries[i] = entries[i - 1];
    entries[at] = {&node, nearDistance, farDistance};
    ++count;
  }
  // Needs a non-empty list, as count is unsigned and would wrap below zero.
  void RemoveFirst() {
    for (uint32_t i = 1; i < count; ++i) entries[i - 1] = entries[i];
    --count;
  }
};

CandidateList g_candidates;

/// Inserts each child of the node in list order; false for a node without children.
bool InsertChildren(const SceneProbeTreeNode& node, const Vector4& point) {
  // The child list ends with a null pointer, so a null first element means a leaf just as a null
  // list does.
  const Ptr32<SceneProbeTreeNode>* children = node.children.Get();
  if (children == nullptr || children[0].Get() == nullptr) return false;
  for (; children->Get() != nullptr; ++children) g_candidates.Insert(*children->Get(), point);
  return true;
}

/// How far p lies from the cell towards the neighbour on the axis, in units of the
/// neighbour's distance; a neighbour at the cell's own centre scores 0.
float AxisScore(const SceneProbeCell& cell, const SceneProbeCell& neighbour, const Vector4& p, int axis) {
  const float nx = neighbour.centre[0] - cell.centre[0], ny = neighbour.centre[1] - cell.centre[1],
              nz = neighbour.centre[2] - cell.centre[2];
  const float lengthSquared = nx * nx + ny * ny + nz * nz;
  // Written as a negation so that a NaN length also scores 0 instead of reaching the division.
  if (!(lengthSquared > 0.0f)) return 0.0f;
  const float step[3] = {nx, ny, nz};
  const float offset[3] = {p.x - cell.centre[0], p.y - cell.centre[1], p.z - cell.centre[2]};
  // This is one axis's share of the projection onto the line to the neighbour. For a neighbour at
  // (2, 2, 0) and an offset of (1, 1, 0), x and y each give 2 / 8 = 0.25, together the 0.5 of the
  // way covered. The score is not clamped.
  return step[axis] * offset[axis] / lengthSquared;
}

struct ChosenNeighbour {
  const SceneProbeCell* cell = nullptr;
  float score = 0.0f;
};

/// The neighbour with the best positive score on the axis (the first of equal scores),
/// passing over the excluded cells.
ChosenNeighbour ChooseOnAxis(const SceneProbeCell& cell, const Vector4& p, int axis, const SceneProbeCell* skipA,
                             const SceneProbeCell* skipB) {
  ChosenNeighbour best;
  for (uint32_t i = 0; i < cell.neighbourCount; ++i) {
    const SceneProbeCell* neighbour = cell.neighbours.Get()[i].Get();
    if (neighbour == skipA || neighbour == skipB) continue;
    const float score = AxisScore(cell, *neighbour, p, axis);
    // A neighbour on the other side of the cell scores negative and is passed over; if none
    // qualifies, the result keeps a null cell and score 0.
    if (score > 0.0f && score > best.score) best = {neighbour, score};
  }
  return best;
}

constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 2;

}  // namespace

void SetProbeVector(uint32_t index, const Vector4& vector) {
  if (index < SceneProbeGroup::kTintEntries) g_probeTint[index] = vector;
}

void SetThirdProbeVector(const Vector4& vector) { SetProbeVector(2, vector); }

// Points into the table itself, so a later SetProbeVector shows through it; an index out of range
// gives null.
const Vector4* GetProbeVector(uint32_t index) {
  return index < SceneProbeGroup::kTintEntries ? &g_probeTint[index] : nullptr;
}

bool HasLightProbes(const SceneCellGroup* owner) {
  if (owner == nullptr) return false;
  const SceneLightProbeSet* set = owner->GetLightProbes();
  // Tests the probe data and not the tree root, which FindProbeCell checks for itself.
  return set != nullptr && set->probeCount != 0 && set->storage.Get() != nullptr;
}

// Expects the point relative to the owner's origin. The nearest-starting candidate is opened until
// it turns out to be a leaf; group is written only when a cell is returned.
const SceneProbeCell* FindProbeCell(const Vector4& point, const SceneCellGroup& owner, const SceneProbeGroup** group) {
  const SceneLightProbeSet* set = owner.GetLightProbes();
  if (set == nullptr || set->root.Get() == nullptr) return nullptr;
  g_candidates.count = 0;
  if (!InsertChildren(*set->root.Get(), point)) return nullptr;
  // A node with children never leaves the list empty: its first child goes into an empty
  // list, and a full list keeps its first entry.
  for (;;) {
    const SceneProbeTreeNode& first = *g_candidates.entries[0].node;
    const Ptr32<SceneProbeTreeNode>* children = first.children.Get();
    if (children == nullptr || children[0].Get() == nullptr) {
      const SceneProbeGroup* leafGroup = first.group.Get();
      *group = leafGroup;
      return leafGroup->cells.Get()[first.cellIndex].Get();
    }
    // The node must leave the list before its children enter, or its own range, which starts no
    // later than theirs normally do, would compete with them.
    g_candidates.RemoveFirst();
    InsertChildren(first, point);
  }
}

// Writes offsets from the cell's own coefficients, not finished values. The caller must zero
// deltas first, because without an x neighbour they are left as they are and still enter the y
// blend. Passing null for zNeighbour skips the z search.
void InterpolateProbeCell(const Vector4& p, const SceneProbeCell& cell, float* deltas, const SceneProbeCell** zNeighbour) {
  const ChosenNeighbour x = ChooseOnAxis(cell, p, kAxisX, nullptr, nullptr);
  const ChosenNeighbour y = ChooseOnAxis(cell, p, kAxisY, x.cell, nullptr);
  const SceneProbeCell* z = nullptr;
  if (zNeighbour != nullptr) {
    z = ChooseOnAxis(cell, p, kAxisZ, x.cell, y.cell).cell;
    if (z != nullptr) *zNeighbour = z;
  }
  if (x.cell != nullptr) {
    for (uint32_t k = 0; k < kCoefficients; ++k) deltas[k] = (x.cell->coefficients[k] - cell.coefficients[k]) * x.score;
  }
  if (y.cell == nullptr) return;
  // The x step is repeated from the y neighbour to form the far edge of a bilinear patch. If that
  // corner is missing, the y step is dropped and the x result stands.
  const ChosenNeighbour yx = ChooseOnAxis(*y.cell, p, kAxisX, x.cell, z);
  if (yx.cell == nullptr) return;
  for (uint32_t k = 0; k < kCoefficients; ++k) {
    const float alongY =
        y.cell->coefficients[k] + (yx.cell->coefficients[k] - y.cell->coefficients[k]) * yx.score - cell.coefficients[k];
    // With cell 10, x neighbour 20 at score 0.25, y neighbour 30, its x neighbour 50 at 0.5 and a
    // y score of 0.5, deltas start at 2.5, alongY is 30 and the result is 16.25.
    deltas[k] = (1.0f - y.score) * deltas[k] + y.score * alongY;
  }
}

bool SampleLightProbes(const Vector4& point, float* coefficients, const SceneCellGroup* owner, Vector4* tint,
                       float* value2, float* value1) {
  // Cleared before any early return, so a failed lookup leaves zero coefficients; tint and the two
  // values stay untouched then.
  for (uint32_t k = 0; k < kCoefficients; ++k) coefficients[k] = 0.0f;
  if (owner == nullptr) return false;
  const Vector4& origin = owner->GetOrigin();
  const Vector4 p{point.x - origin.x, point.y - origin.y, point.z - origin.z, 0.0f};
  const SceneProbeGroup* group = nullptr;
  const SceneProbeCell* cell = FindProbeCell(p, *owner, &group);
  if (cell == nullptr) return false;
  float a[kCoefficients] = {};
  const SceneProbeCell* zCell = nullptr;
  InterpolateProbeCell(p, *cell, a, &zCell);
  float weight = 0.0f;
  float b[kCoefficients] = {};
  if (zCell != nullptr) {
    // Gives the same score that won the z search, which returned just the cell.
    weight = AxisScore(*cell, *zCell, p, kAxisZ);
    InterpolateProbeCell(p, *zCell, b, nullptr);
  }
  for (uint32_t k = 0; k < kCoefficients; ++k) {
    // The second set of offsets is relative to the z cell, so it is rebased onto the first cell
    // before mixing. With cell 10, a 2, z cell 20, b 4 and weight 0.25, this is 14 and the
    // coefficient becomes 1.5 + 3.5 + 10 = 15.
    const float towardsZ = zCell != nullptr ? (b[k] + zCell->coefficients[k]) - cell->coefficients[k] : 0.0f;
    coefficients[k] = (1.0f - weight) * a[k] + weight * towardsZ + cell->coefficients[k];
  }
  const SceneProbeDescription& description = *group->description.Get();
  *value2 = description.value2;
  *value1 = description.value1;
  const Vector4& entry = g_probeTint[group->tintIndex];
  *tint = {description.tint[0] * kTintByteScale * entry.x, description.tint[1] * kTintByteScale * entry.y,
           description.tint[2] * kTintByteScale * entry.z, 0.0f};
  return true;
}

}  // namespace zyn
