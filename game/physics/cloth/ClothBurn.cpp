// Cloth burning: burn records per particle of the listed pieces, lives consumed over time, a
// curve from the consumed share to the shader's per-bone burn value, effects at the thresholds,
// spreading along the edges, and pieces that stop simulating once consumed.

#include "engine/core/random/Random.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothParts.h"

namespace zyn {
namespace {

/// Burn values at which a particle passes to states 3 and 4 (and 5 at 1).
constexpr float kBurnFirstThreshold = 0.33f;
constexpr float kBurnSecondThreshold = 0.66f;

// 0 left of the first point, linear between points, 1 right of the last.
float CurveAt(const ClothCurve& curve, float x) {
  const ClothCurvePoint* points = curve.points.Get();
  // An empty curve gives 0 for every share; testing the count first also keeps points[0] from
  // being read.
  if (curve.count == 0 || x < points[0].x) return 0.0f;
  for (uint32_t i = 1; i < curve.count; ++i) {
    if (x <= points[i].x) {
      // Takes the first segment whose right end reaches x, so points must ascend in x. Between
      // (0.5, 0.4) and (1, 1), x = 0.75 gives t = 0.5 and a value of 0.7.
      const float t = (x - points[i - 1].x) / (points[i].x - points[i - 1].x);
      return points[i - 1].y + (points[i].y - points[i - 1].y) * t;
    }
  }
  // The last point's y plays no part here, so a one-point curve is a step from 0 to 1 at its x.
  return 1.0f;
}

// Each threshold belongs to the state above it: 0.5 is past the first, and exactly 1 is consumed.
int32_t TargetState(float value) {
  if (value < kBurnFirstThreshold) return kBurnBurning;
  if (value < kBurnSecondThreshold) return kBurnPastFirst;
  if (value < 1.0f) return kBurnPastSecond;
  return kBurnConsumed;
}

}  // namespace

void ClothComponent::ReleaseBurn() {
  if (burnRows_ != nullptr) {
    // The row count is read from the settings, so they must be the ones StartBurning allocated
    // with.
    for (uint32_t r = 0; r < burnSettings->rowCount; ++r) delete[] burnRows_[r];
    delete[] burnRows_;
  }
  delete[] burnValues_;
  // Cleared pointers make a second release do nothing and let StartBurning run again.
  burnRows_ = nullptr;
  burnValues_ = nullptr;
}

void ClothComponent::StartBurning(const Vector3* point) {
  // Existing rows mean a burn has already started, so a repeated call leaves its progress alone.
  if (burnRows_ != nullptr || model == nullptr || !data->burningEnabled || burnSettings == nullptr) return;
  ClothParts& parts = ClothPartsSlot().Get();
  uint32_t boneCount = 0;
  parts.SkeletonMatrices(*owner, false, &boneCount);
  const uint32_t base = parts.BaseBoneCount(*owner);
  // Values are kept only for bones past the base count: 60 bones with a base of 45 need 15. The
  // comparison stops the unsigned subtraction from wrapping.
  burnValueCount_ = boneCount > base ? boneCount - base : 0;
  burnValues_ = new Vector3[burnValueCount_ > 0 ? burnValueCount_ : 1]();
  burnRows_ = new ClothBurnRecord*[burnSettings->rowCount > 0 ? burnSettings->rowCount : 1]();
  for (uint32_t r = 0; r < burnSettings->rowCount; ++r) {
    // A row is a position in the settings' list, not a piece index; rowPieces translates between
    // them.
    const ClothPiece& piece = pieces_[burnSettings->rowPieces.Get()[r]].piece;
    burnRows_[r] = new ClothBurnRecord[piece.particleCount > 0 ? piece.particleCount : 1]();
    if (piece.particleCount == 0) continue;  // nothing to ignite
    if (burnSettings->spreads) {
      // Drawn even when a point is given, so the global random sequence advances here either way.
      const uint32_t drawn = GlobalRandom().Next();
      const int32_t first = point != nullptr ? FindNearestParticle(burnSettings->rowPieces.Get()[r], *point)
                                             : static_cast<int32_t>(drawn % piece.particleCount);
      IgniteParticle(r, first);
    } else {
      for (uint32_t i = 0; i < piece.particleCount; ++i) IgniteParticle(r, static_cast<int32_t>(i));
    }
  }
  flags |= kClothBurnChanged;
}

void ClothComponent::IgniteParticle(uint32_t row, int32_t particle) {
  // A negative index ignites nothing, so StartBurning can pass on its search result unchecked.
  if (particle < 0 || burnRows_ == nullptr) return;
  ClothBurnRecord& record = burnRows_[row][particle];
  record.state = kBurnBurning;
  record.life = GlobalRandom().NextFloatInRange(burnSettings->shortestLife, burnSettings->longestLife);
  record.remaining = record.life;
  if (burnSettings->spreads) {
    // Measured against the time burnt so far, not against the consumed share.
    record.spreadThreshold = GlobalRandom().NextFloatInRange(burnSettings->smallestSpread, burnSettings->largestSpread);
  }
  if (burnSettings->igniteEffect != 0) {
    const uint32_t piece = static_cast<uint32_t>(burnSettings->rowPieces.Get()[row]);
    ClothPartsSlot().Get().StartEffect(*owner, burnSettings->igniteEffect, PieceDef(piece).particles.Get()[particle].bone);
  }
}

void ClothComponent::SpreadBurn(uint32_t row, uint32_t particle) {
  ClothBurnRecord* records = burnRows_[row];
  // Marks the particle so that UpdateBurn spreads from it only once.
  records[particle].spreadDone = 1;
  const ClothPiece& piece = pieces_[burnSettings->rowPieces.Get()[row]].piece;
  for (uint32_t e = 0; e < piece.edgeCount; ++e) {
    const ClothEdgeDef& edge = piece.edgeDefs[e];
    if (edge.a != particle && edge.b != particle) continue;
    const uint16_t other = edge.a == particle ? edge.b : edge.a;
    // Igniting a neighbour that already burns or is done would give it a fresh life and start it
    // over.
    if (records[other].state == kBurnUnburnt) IgniteParticle(row, other);
  }
}

void ClothComponent::SetBurnState(uint32_t row, uint32_t particle, int32_t state) {
  ClothBurnRecord& record = burnRows_[row][particle];
  record.state = state;
  const uint32_t piece = static_cast<uint32_t>(burnSettings->rowPieces.Get()[row]);
  const uint32_t bone = PieceDef(piece).particles.Get()[particle].bone;
  ClothParts& parts = ClothPartsSlot().Get();
  const int32_t effect = state == kBurnPastFirst    ? burnSettings->state3Effect
                         : state == kBurnPastSecond ? burnSettings->state4Effect
                                                    : 0;
  // With no effect set for the new state, the one already running on the bone carries on.
  if ((state == kBurnPastFirst || state == kBurnPastSecond) && effect != 0) {
    parts.StopEffects(*owner, bone);
    parts.StartEffect(*owner, effect, bone);
  } else if (state == kBurnConsumed) {
    parts.StopEffects(*owner, bone);
    // Consumed is stored as done at once, so UpdateBurn skips the particle from then on.
    record.state = kBurnDone;
  }
}

void ClothComponent::UpdateBurn(float seconds) {
  if (burnRows_ == nullptr) return;
  ClothParts& parts = ClothPartsSlot().Get();
  const uint32_t base = parts.BaseBoneCount(*owner);
  bool anyBurning = false;
  for (uint32_t r = 0; r < burnSettings->rowCount; ++r) {
    const uint32_t p = static_cast<uint32_t>(burnSettings->rowPieces.Get()[r]);
    ClothPiece& piece = pieces_[p].piece;
    // Starts false for a piece without particles, which would otherwise be marked burnt with
    // nothing having burned.
    bool consumed = piece.particleCount > 0;
    for (uint32_t i = 0; i < piece.particleCount; ++i) {
      ClothBurnRecord& record = burnRows_[r][i];
      if (record.state == kBurnUnburnt) {
        consumed = false;
        continue;
      }
      // A done particle does not clear consumed, and its bone keeps the value last written.
      if (record.state == kBurnDone) continue;
      anyBurning = true;
      record.remaining -= seconds;
      // A life of 4 with 1 remaining gives 0.75. A long frame can push remaining below 0, and the
      // clamp then makes the share exactly 1, which the test for the next state relies on.
      float share = 1.0f - record.remaining / record.life;  // lives are above 0 (checked at load)
      if (share > 1.0f) share = 1.0f;
      const float value = CurveAt(*burnSettings->curve.Get(), share);
      const int32_t target = TargetState(value);
      if (burnSettings->spreads && !record.spreadDone && !(record.spreadThreshold > record.life - record.remaining)) {
        // A neighbour with a higher index is reached later in this same loop and already loses
        // this frame's time; a lower one waits for the next update.
        SpreadBurn(r, i);
      }
      // A spent life ends the particle even if the curve stops short of 1: a final value of 0.8
      // alone would leave it past the second threshold for good.
      const int32_t next = share == 1.0f ? kBurnConsumed : target;
      if (next != record.state) SetBurnState(r, i, next);
      if (target != kBurnConsumed && next != kBurnConsumed) consumed = false;
      const uint32_t bone = PieceDef(p).particles.Get()[i].bone;
      // Bones below the base have no entry. When particles share a bone, the last one written
      // wins.
      if (bone >= base && bone - base < burnValueCount_) burnValues_[bone - base].w = value;
    }
    if (consumed) piece.flags |= kClothPieceBurnt;
  }
  parts.SetBurnValues(*owner, burnValues_, base, burnValueCount_);
  // anyBurning covers particles alight when this pass reached them, so the flag survives the
  // update that consumes the last one and drops on the following update.
  flags = static_cast<uint8_t>(anyBurning ? (flags | kClothBurnChanged) : (flags & ~kClothBurnChanged));
}

}  // namespace zyn
