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
//
// The bearing contacts (contact points that pushed last step) join while the factor fits:
// solved as equalities they carry a stack's load and its lean at once, and each keeps to
// its bounds afterwards (a contact that would pull lets go, and the sweeps settle the rest).
// A face's four corners restrain three ways only and a stack's faces hang together, so
// their system is singular: a contact row's own diagonal is raised a little in the factor,
// which spreads the load over the corners instead of amplifying round-off.
// Rows so nearly tied still take large impulses of opposite signs where their targets
// disagree (a contact beside a joint, where the next link touches the ground too); a
// contact that the exact solution has pull is let go to the sweeps before they start and the
// rest factored again, as clamping it afterwards would leave its partner pushing as hard.

#include <algorithm>

#include "engine/physics/solver/PhysicsIsland.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

/// A pivot below this share of its row's own diagonal is a row the others already fix
/// (a redundant or closed-loop row): it takes no impulse of its own.
constexpr float kRedundantPivot = 1e-5f;
/// Times at most that the bearing contacts the exact solution would have pull are let go and
/// the rest factored again.
constexpr uint32_t kReleaseRounds = 3;
/// A bearing contact is let go when the exact solution has it pull by more than this share
/// of the largest push among them: round-off leaves a face's corners a little below zero,
/// and those keep bearing.
constexpr float kReleasedPull = 0.05f;
/// Share of a bearing contact's own diagonal added in the factor.
constexpr float kBearingRegularization = 0.01f;

bool Bearing(const PhysicsIsland& island, uint32_t row) {
  return (island.rowFlags[row] & PhysicsIsland::kBearingRow) != 0;
}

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

/// Factors the rows whose flags meet `rows`; false (and no held rows) when their factor
/// does not fit the scratch.
bool FactorRows(PhysicsIsland& island, uint8_t rows) {
  island.heldCount = 0;
  // A body that cannot move passes nothing from one row to another.
  for (uint32_t b = 0; b < island.bodyCount; ++b) island.bodyFirstHeld[b] = -1;
  const uint32_t budget = PhysicsIsland::kHeldEntriesPerRow * island.rowCount;
  uint32_t entries = 0;
  for (uint32_t i = 0; i < island.rowCount; ++i) {
    if ((island.rowFlags[i] & rows) == 0) continue;
    const uint32_t h = island.heldCount++;
    island.heldRows[h] = i;
    uint32_t first = h;
    for (const int32_t b : island.bodyPair[i]) {
      if (!island.Moves(b)) continue;
      if (island.bodyFirstHeld[b] < 0) island.bodyFirstHeld[b] = static_cast<int32_t>(h);
      if (static_cast<uint32_t>(island.bodyFirstHeld[b]) < first) first = static_cast<uint32_t>(island.bodyFirstHeld[b]);
    }
    island.heldFirst[h] = first;
    island.heldOffset[h] = entries;
    entries += h - first + 1;
    if (entries > budget) {
      island.heldCount = 0;  // too wide to keep
      return false;
    }
  }
  // L D L^T over the envelopes; heldWork[k] holds L[h][k] D[k] while row h is factored.
  for (uint32_t h = 0; h < island.heldCount; ++h) {
    const uint32_t fh = island.heldFirst[h];
    float* lh = island.heldFactor + island.heldOffset[h];  // lh[k - fh]: L[h][k] for fh <= k < h
    for (uint32_t k = fh; k < h; ++k) {
      const uint32_t fk = island.heldFirst[k];
      const float* lk = island.heldFactor + island.heldOffset[k];
      float s = Coupling(island, island.heldRows[h], island.heldRows[k]);
      for (uint32_t c = fh > fk ? fh : fk; c < k; ++c) s -= island.heldWork[c] * lk[c - fk];
      island.heldWork[k] = s;
      lh[k - fh] = island.heldPivot[k] != 0.0f ? s / island.heldPivot[k] : 0.0f;
    }
    const uint32_t row = island.heldRows[h];
    float diagonal = Coupling(island, row, row) + island.cfm[row];
    if (Bearing(island, row)) diagonal *= 1.0f + kBearingRegularization;
    float d = diagonal;
    for (uint32_t k = fh; k < h; ++k) d -= island.heldWork[k] * lh[k - fh];
    island.heldPivot[h] = d > kRedundantPivot * diagonal ? d : 0.0f;
    lh[h - fh] = 0.0f;
  }
  return true;
}

/// The held rows' exact changes of impulse against what the other rows do now, in heldWork.
void ExactChanges(const PhysicsIsland& island, const RowPass& pass) {
  const uint32_t heldCount = island.heldCount;
  const uint32_t* heldRows = island.heldRows;
  const uint32_t* heldFirst = island.heldFirst;
  const uint32_t* heldOffset = island.heldOffset;
  const float* heldPivot = island.heldPivot;
  const float* heldFactor = island.heldFactor;
  float* heldWork = island.heldWork;
  // The residual of every held row: what it still asks of the bodies.
  for (uint32_t h = 0; h < heldCount; ++h) {
    const uint32_t i = heldRows[h];
    const RowJacobian& j = island.jacobian[i];
    const Vector3* va = island.bodyPair[i][0] >= 0 ? &pass.change[2 * island.bodyPair[i][0]] : nullptr;
    const Vector3* vb = &pass.change[2 * island.bodyPair[i][1]];
    float r = pass.rhs[i] - pass.lambda[i] * island.cfm[i] - Dot3(j.linearB, vb[0]) - Dot3(j.angularB, vb[1]);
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
}

}  // namespace

void PhysicsIsland::FactorHeldRows() {
  if (!FactorRows(*this, kHeldRow | kBearingRow)) FactorRows(*this, kHeldRow);
}

void PhysicsIsland::ReleasePullingContacts(const RowPass& pass) {
  for (uint32_t round = 0; round < kReleaseRounds && heldCount != 0; ++round) {
    ExactChanges(*this, pass);
    float push = 0.0f;
    for (uint32_t h = 0; h < heldCount; ++h) {
      const uint32_t i = heldRows[h];
      if (Bearing(*this, i)) push = std::max(push, pass.lambda[i] + heldWork[h]);
    }
    bool released = false;
    for (uint32_t h = 0; h < heldCount; ++h) {
      const uint32_t i = heldRows[h];
      if (!Bearing(*this, i) || pass.lambda[i] + heldWork[h] >= -kReleasedPull * push) continue;
      rowFlags[i] = static_cast<uint8_t>(rowFlags[i] & ~kBearingRow);
      released = true;
    }
    if (!released) return;
    FactorHeldRows();
  }
}

void PhysicsIsland::SolveHeldRows(const RowPass& pass) const {
  ExactChanges(*this, pass);
  for (uint32_t h = 0; h < heldCount; ++h) {
    const uint32_t i = heldRows[h];
    float delta = heldWork[h];
    if (Bearing(*this, i)) {
      float updated = pass.lambda[i] + delta;
      if (updated > pass.upper[i]) updated = pass.upper[i];
      if (updated < pass.lower[i]) updated = pass.lower[i];
      delta = updated - pass.lambda[i];
      pass.lambda[i] = updated;
    } else {
      pass.lambda[i] += delta;
    }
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
