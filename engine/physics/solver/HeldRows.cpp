// The held rows of an island solved together: the joint rows that hold both ways with no
// limit on their impulse (points kept together, axes kept aligned). Swept one by one, a
// chain of such rows passes a pull along one link per sweep, so a long chain swung hard is
// far from its solution after a few sweeps and its links part. Their system
// J M^-1 J^T + cfm is factored once per solve (L D L^T) and each sweep solves it exactly
// against what the other rows do.
//
// Rows of joints that share no body do not meet in the system; row h's part of L runs from
// the first held row that shares a body with it (its envelope), and the factor fills in no
// further. Joints gathered depth-first along a chain keep every envelope a few rows wide.

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/solver/PhysicsIsland.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

/// A pivot below this share of its row's own diagonal is a row the others already fix
/// (a redundant or closed-loop row): it takes no impulse of its own.
constexpr float kRedundantPivot = 1e-5f;

bool Held(const PhysicsIsland& island, uint32_t row) { return (island.rowFlags[row] & PhysicsIsland::kHeldRow) != 0; }

/// (J_h) . (M^-1 J_k^T): what an impulse on row k does to row h, through their shared bodies.
float Coupling(const PhysicsIsland& island, uint32_t h, uint32_t k) {
  const RowJacobian& j = island.jacobian[h];
  const RowJacobian& m = island.invMassJacobian[k];
  const int32_t ah = island.bodyPair[h][0], bh = island.bodyPair[h][1];
  const int32_t ak = island.bodyPair[k][0], bk = island.bodyPair[k][1];
  float sum = 0.0f;
  if (ah >= 0) {
    if (ah == ak) sum += Dot3(j.linearA, m.linearA) + Dot3(j.angularA, m.angularA);
    if (ah == bk) sum += Dot3(j.linearA, m.linearB) + Dot3(j.angularA, m.angularB);
  }
  if (bh == ak) sum += Dot3(j.linearB, m.linearA) + Dot3(j.angularB, m.angularA);
  if (bh == bk) sum += Dot3(j.linearB, m.linearB) + Dot3(j.angularB, m.angularB);
  return sum;
}

}  // namespace

void PhysicsIsland::FactorHeldRows() {
  heldCount = 0;
  // A body that cannot move passes nothing from one row to another.
  for (uint32_t b = 0; b < bodyCount; ++b) bodyFirstHeld[b] = -1;
  auto movable = [&](int32_t b) { return b >= 0 && (bodies[b]->flags & PhysicsBody::kImmovable) == 0; };
  const uint32_t budget = kHeldEntriesPerRow * rowCount;
  uint32_t entries = 0;
  for (uint32_t i = 0; i < rowCount; ++i) {
    if (!Held(*this, i)) continue;
    const uint32_t h = heldCount++;
    heldRows[h] = i;
    uint32_t first = h;
    for (const int32_t b : bodyPair[i]) {
      if (!movable(b)) continue;
      if (bodyFirstHeld[b] < 0) bodyFirstHeld[b] = static_cast<int32_t>(h);
      if (static_cast<uint32_t>(bodyFirstHeld[b]) < first) first = static_cast<uint32_t>(bodyFirstHeld[b]);
    }
    heldFirst[h] = first;
    heldOffset[h] = entries;
    entries += h - first + 1;
    if (entries > budget) {
      heldCount = 0;  // too wide to keep: the sweeps take these rows one by one
      return;
    }
  }
  // L D L^T over the envelopes; heldWork[k] holds L[h][k] D[k] while row h is factored.
  for (uint32_t h = 0; h < heldCount; ++h) {
    const uint32_t fh = heldFirst[h];
    float* lh = heldFactor + heldOffset[h];  // lh[k - fh]: L[h][k] for fh <= k < h
    for (uint32_t k = fh; k < h; ++k) {
      const uint32_t fk = heldFirst[k];
      const float* lk = heldFactor + heldOffset[k];
      float s = Coupling(*this, heldRows[h], heldRows[k]);
      for (uint32_t c = fh > fk ? fh : fk; c < k; ++c) s -= heldWork[c] * lk[c - fk];
      heldWork[k] = s;
      lh[k - fh] = heldPivot[k] != 0.0f ? s / heldPivot[k] : 0.0f;
    }
    const uint32_t row = heldRows[h];
    const float diagonal = Coupling(*this, row, row) + cfm[row];
    float d = diagonal;
    for (uint32_t k = fh; k < h; ++k) d -= heldWork[k] * lh[k - fh];
    heldPivot[h] = d > kRedundantPivot * diagonal ? d : 0.0f;
    lh[h - fh] = 0.0f;
  }
}

void PhysicsIsland::SolveHeldRows(const RowPass& pass) const {
  // The residual of every held row: what it still asks of the bodies.
  for (uint32_t h = 0; h < heldCount; ++h) {
    const uint32_t i = heldRows[h];
    const RowJacobian& j = jacobian[i];
    const Vector3* va = bodyPair[i][0] >= 0 ? &pass.change[2 * bodyPair[i][0]] : nullptr;
    const Vector3* vb = &pass.change[2 * bodyPair[i][1]];
    float r = pass.rhs[i] - pass.lambda[i] * cfm[i] - Dot3(j.linearB, vb[0]) - Dot3(j.angularB, vb[1]);
    if (va != nullptr) r -= Dot3(j.linearA, va[0]) + Dot3(j.angularA, va[1]);
    heldWork[h] = r;
  }
  // L y = r, then D, then L^T x = y (column by column from the last row).
  for (uint32_t h = 0; h < heldCount; ++h) {
    const uint32_t fh = heldFirst[h];
    const float* lh = heldFactor + heldOffset[h];
    float y = heldWork[h];
    for (uint32_t k = fh; k < h; ++k) y -= lh[k - fh] * heldWork[k];
    heldWork[h] = y;
  }
  for (uint32_t h = 0; h < heldCount; ++h) heldWork[h] = heldPivot[h] != 0.0f ? heldWork[h] / heldPivot[h] : 0.0f;
  for (uint32_t h = heldCount; h-- > 0;) {
    const uint32_t fh = heldFirst[h];
    const float* lh = heldFactor + heldOffset[h];
    const float x = heldWork[h];
    for (uint32_t k = fh; k < h; ++k) heldWork[k] -= lh[k - fh] * x;
  }
  for (uint32_t h = 0; h < heldCount; ++h) {
    const uint32_t i = heldRows[h];
    const float delta = heldWork[h];
    pass.lambda[i] += delta;
    const RowJacobian& m = invMassJacobian[i];
    const int32_t a = bodyPair[i][0];
    const int32_t b = bodyPair[i][1];
    if (a >= 0) {
      Vector3* va = &pass.change[2 * a];
      va[0] = phys::MulAdd(va[0], m.linearA, delta);
      va[1] = phys::MulAdd(va[1], m.angularA, delta);
    }
    Vector3* vb = &pass.change[2 * b];
    vb[0] = phys::MulAdd(vb[0], m.linearB, delta);
    vb[1] = phys::MulAdd(vb[1], m.angularB, delta);
  }
}

}  // namespace zyn
