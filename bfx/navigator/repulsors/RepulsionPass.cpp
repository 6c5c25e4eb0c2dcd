/*
 * Separates overlapping circles in two phases. The first collects, for each repulsor, the later
 * ones in the list near enough to matter, with their states, shares and starting points frozen in
 * the pair. The second sweeps over those pairs and rereads live positions, so each push sees the
 * ones before it.
 */
#include "bfx/navigator/repulsors/RepulsionPass.h"

#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/runtime/containers/MinHeap.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

namespace {

constexpr int32_t kMaxSweeps = 5;
/// The part of R added to each push, so pushed circles end a little apart.
constexpr float kPushMargin = 0.001f;
/// The push of coincident repulsors, per axis, as a part of R.
constexpr float kCoincidentPush = 0.01f;

struct RepulsionPair {
  RepulsorPairState a;
  RepulsorPairState b;
};

// The callback receives a record already filled with defaults and overrides what it wants to. It
// runs once for every pair the repulsor is considered in, not once per pass.
RepulsorPairState AskState(RepulsorImpl* repulsor) {
  RepulsorPairState state{repulsor, repulsor->GetShape().r0, kRepulsorFree, {0.0f, 0.0f, 0.0f}, 0.0f,
                          repulsor->GetPosition()};
  if (RepulsorStateCallback callback = repulsor->GetStateCallback()) {
    callback(repulsor->GetUserData(), &state);
  } else {
    state.state = kRepulsorFixed;
  }
  return state;
}

/// Whether the pair is one the pass may act on.
bool MayInteract(const RepulsorPairState& i, const RepulsorPairState& j) {
  const bool iFixed = i.state == kRepulsorFixed;
  const bool jFixed = j.state == kRepulsorFixed;
  const bool jPushed = j.repulsor->IsPushedBy(*i.repulsor);
  const bool iPushed = i.repulsor->IsPushedBy(*j.repulsor);
  if (iFixed && jFixed) return false;
  if (!iPushed && !jPushed) return false;
  if (iFixed && !jPushed) return false;
  if (jFixed && !iPushed) return false;
  return true;
}

/// Moves one side of a pair by `push` (along its axis when it may move only so), then back
/// towards where it was found until it is at most `limit` from there.
void Displace(const RepulsorPairState& side, const Vec3& push, float limit) {
  RepulsorImpl* repulsor = side.repulsor;
  const Vec3 along = side.state == kRepulsorAlongAxis ? side.axis * Dot(push, side.axis) : push;
  repulsor->Move(along, 1.0f);
  // Measured after the move, from the position the repulsor then reports, so the correction also
  // covers a move callback that applied the displacement differently. With a limit of 0.25 and a
  // distance of 1.0, it moves back by 0.75 of the way.
  const Vec3 back = side.reference - repulsor->GetPosition();
  const float distance = Vec3Length(back);
  if (distance > limit) repulsor->Move(back * ((distance - limit) / distance), 1.0f);
  repulsor->SetMoved(true);
}

}  // namespace

// Masks decide who yields and weights only divide a push that both accept. For a pair that
// MayInteract accepts, the shares add up to 1, so the whole push is handed out.
void PairShares(const RepulsorPairState& a, const RepulsorPairState& b, float* shareA, float* shareB) {
  const bool aPushed = a.repulsor->IsPushedBy(*b.repulsor);
  const bool bPushed = b.repulsor->IsPushedBy(*a.repulsor);
  *shareA = 0.0f;
  *shareB = 0.0f;
  if (a.state == kRepulsorFixed) {
    if (b.state != kRepulsorFixed && bPushed) *shareB = 1.0f;
  } else if (b.state == kRepulsorFixed) {
    *shareA = 1.0f;
  } else if (aPushed && bPushed) {
    // Each side's share comes from the other's weight: with weights 1 and 3, a takes 0.75 of the
    // push and b 0.25.
    const float weightA = a.repulsor->GetWeight();
    const float weightB = b.repulsor->GetWeight();
    *shareA = weightB / (weightA + weightB);
    *shareB = 1.0f - *shareA;
  } else if (aPushed) {
    *shareA = 1.0f;
  } else if (bPushed) {
    *shareB = 1.0f;
  }
}

void RunRepulsionPass(const Array<RepulsorImpl*>& repulsors) {
  const float limit = GetWorldScale() / 4.0f;
  for (RepulsorImpl* repulsor : repulsors) repulsor->SetMoved(false);

  Array<RepulsionPair> pairs(kCategoryNavigator);
  Array<RepulsionPair> candidates(kCategoryNavigator);
  MinHeap nearest(kCategoryNavigator);
  for (int32_t i = 0; i < repulsors.Count(); ++i) {
    candidates.Clear();
    // Starting at i + 1 forms each pair once and never pairs a repulsor with itself.
    for (int32_t j = i + 1; j < repulsors.Count(); ++j) {
      RepulsionPair pair{AskState(repulsors[i]), AskState(repulsors[j])};
      if (!MayInteract(pair.a, pair.b)) continue;
      // Each side may stray by up to limit, so two circles can close by twice that. Pairs farther
      // apart than this are left out, since the sweeps are not expected to bring them together.
      const float reach = pair.a.r0 + pair.b.r0 + 2.0f * limit;
      const Vec3 apart = pair.a.reference - pair.b.reference;
      // Comparing squares avoids a root. With r0 of 0.5 on both sides and a limit of 0.25, reach
      // is 1.5: a distance of 1 gives -1.25 and is kept, while 1.5 gives 0 and is skipped.
      const float key = Dot(apart, apart) - reach * reach;
      if (key >= 0.0f) continue;
      PairShares(pair.a, pair.b, &pair.a.share, &pair.b.share);
      // The heap item is an index into candidates dressed as a pointer, not an address. The heap
      // is drained before candidates is cleared for the next i, so the indices stay valid.
      nearest.Push(reinterpret_cast<void*>(static_cast<intptr_t>(candidates.Count())), key);
      candidates.Push(pair);
    }
    // The nearest pairs of i first.
    while (!nearest.IsEmpty()) pairs.Push(candidates[static_cast<int32_t>(reinterpret_cast<intptr_t>(nearest.Pop().item))]);
  }

  bool overlapped = true;
  for (int32_t sweep = 0; sweep < kMaxSweeps && overlapped; ++sweep) {
    overlapped = false;
    for (const RepulsionPair& pair : pairs) {
      const Vec3 apart = pair.a.repulsor->GetPosition() - pair.b.repulsor->GetPosition();
      const float r = pair.a.r0 + pair.b.r0;
      const float distanceSq = Dot(apart, apart);
      // Circles that just touch do not count as overlapping, so they cause no push and no further
      // sweep.
      if (!(r * r > distanceSq)) continue;
      overlapped = true;
      const float distance = Vec3Length(apart);
      // apart is not normalised, so the factor divides by distance. With r = 1 and distance 0.8 it
      // is 0.25 + 0.001, giving a push of about 0.2008 and a final distance just over 1. Near zero
      // distance there is no usable direction, so a fixed diagonal is used instead.
      const Vec3 push = distance > kEpsilon ? apart * ((r - distance) / distance + kPushMargin * r)
                                            : Vec3{kCoincidentPush * r, kCoincidentPush * r, kCoincidentPush * r};
      // A fixed side never moves.
      if (pair.a.state != kRepulsorFixed) Displace(pair.a, push * pair.a.share, limit);
      // apart points from b to a, so b takes its share with the sign reversed.
      if (pair.b.state != kRepulsorFixed) Displace(pair.b, push * -pair.b.share, limit);
    }
  }
}

}  // namespace bfx
