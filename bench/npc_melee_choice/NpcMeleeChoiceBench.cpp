// The melee move choice over a 16-move table for 4096 moments (distance, facing, elevation,
// rushing target, retry time). Beside the timing it prints how many moments found a move,
// how many the reference says should (any move qualifying inside its band or as a near miss,
// tested move by move without the walk), how many chosen moves break the rules they were
// chosen by (0 when right), and how many disagree with the reference (0 when right).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/random/Random.h"
#include "game/npc/actions/MeleeMoveChoice.h"

namespace npc_melee_choice {

constexpr uint32_t kMoves = 16;
constexpr uint32_t kMoments = 4096;
constexpr uint64_t kDisabledForNpc = 1u << 5;  // one move switched off for this NPC alone

NpcMeleeMove gMoves[kMoves];  // static: the table's references are 32-bit words

NpcMeleeBlock MakeTable() {
  for (uint32_t i = 0; i < kMoves; ++i) {
    NpcMeleeMove& m = gMoves[i];
    m = NpcMeleeMove{};
    m.moveFlags = (i % 7 == 3 ? NpcMeleeMove::kCooldown : 0u) | (i % 11 == 4 ? NpcMeleeMove::kCounter : 0u) |
                  (i == 9 ? NpcMeleeMove::kDisabled : 0u);
    m.request = 100 + static_cast<int32_t>(i);
    m.minDistance = 40.0f + 25.0f * static_cast<float>(i % 5);
    m.maxDistance = m.minDistance + 60.0f + 20.0f * static_cast<float>(i % 3);
    m.minFacing = 0.0f;
    m.maxFacing = 20.0f + 10.0f * static_cast<float>(i % 4);
    m.minElevation = -30.0f;
    m.maxElevation = 20.0f + 5.0f * static_cast<float>(i % 3);
    m.maxSideAngle = 180.0f;
    m.rushReach = 0.75f;
  }
  NpcMeleeBlock melee{};
  melee.meleeMoveCount = kMoves;
  melee.meleeMoves = gMoves;
  return melee;
}

std::vector<MeleeSituation> MakeMoments() {
  std::vector<MeleeSituation> moments(kMoments);
  uint32_t h = 12345u;
  auto next = [&h](uint32_t n) {
    h = h * 1664525u + 1013904223u;
    return (h >> 8) % n;
  };
  for (MeleeSituation& s : moments) {
    s.distance = 20.0f + static_cast<float>(next(260));
    s.facingDegrees = static_cast<float>(next(90));
    s.elevationDegrees = static_cast<float>(next(70)) - 35.0f;
    s.rushing = next(5) == 0;
    s.onRetryTime = next(6) == 0;
  }
  return moments;
}

bool Bit(const NpcMeleeMove& m, uint32_t b) { return (m.moveFlags & b) != 0; }

/// The rules of one move, written out plainly: whether it could be chosen at all.
bool Qualifies(const NpcMeleeMove& m, uint32_t index, const MeleeSituation& s) {
  if (Bit(m, NpcMeleeMove::kDisabled) || (index < 64 && (kDisabledForNpc >> index) & 1u)) return false;
  if (Bit(m, NpcMeleeMove::kCooldown) != s.onRetryTime || Bit(m, NpcMeleeMove::kFlying) != s.flying) return false;
  if (Bit(m, NpcMeleeMove::kCounter) && !s.rushing) return false;
  if (!Bit(m, NpcMeleeMove::kCounter) && s.rushing && s.distance > m.maxDistance * 1.1f) return false;
  if (!(s.distance > m.minDistance * 0.9f) || !(s.distance < m.maxDistance * 1.1f)) return false;
  if (s.facingDegrees < m.minFacing || s.facingDegrees > m.maxFacing) return false;
  if (s.facingDegrees < 75.0f && (s.elevationDegrees < m.minElevation || s.elevationDegrees > m.maxElevation))
    return false;
  return m.request != 0;
}

void BM_MeleeMoveChoice(benchmark::State& state) {
  const NpcMeleeBlock melee = MakeTable();
  const std::vector<MeleeSituation> moments = MakeMoments();
  uint32_t chosen = 0, expected = 0, broken = 0, disagreements = 0;
  for (auto _ : state) {
    zyn::GlobalRandom() = zyn::Random{};  // the same draws every run
    chosen = expected = broken = disagreements = 0;
    for (const MeleeSituation& s : moments) {
      const int32_t move = ChooseMeleeMove(melee, s, kDisabledForNpc);
      bool any = false;
      for (uint32_t i = 0; i < kMoves && !any; ++i) any = Qualifies(gMoves[i], i, s);
      chosen += move >= 0 ? 1 : 0;
      expected += any ? 1 : 0;
      if (move >= 0 && !Qualifies(gMoves[move], static_cast<uint32_t>(move), s)) ++broken;
      if ((move >= 0) != any) ++disagreements;
      benchmark::DoNotOptimize(move);
    }
  }
  state.counters["moments"] = kMoments;
  state.counters["moves_chosen"] = chosen;
  state.counters["reference_chosen"] = expected;
  state.counters["rules_broken"] = broken;
  state.counters["disagreements"] = disagreements;
}
BENCHMARK(BM_MeleeMoveChoice)->Unit(benchmark::kMicrosecond);

}  // namespace npc_melee_choice

BENCHMARK_MAIN();
