// The generated statistics dataset written and read for 256 players, whole (creation) and
// as journals (updates of two changes each), beside a plain reference: a fixed struct of the
// same scalars and 22 vectors, written field by field and its vectors copied whole. The
// counters show the same amount of data went through: bytes, fields and journal entries per
// pass.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "game/net/player/stats/NetPlayerInfoStats.h"

namespace {

constexpr int kPlayers = 256;
constexpr int kElementsPerContainer = 8;
constexpr int kContainers = 22;
constexpr int kScalarFields = 20;
constexpr int kFields = kScalarFields + kContainers;

using Stats = zyn::NetPlayerInfoStats;

void Fill(Stats& stats, int32_t seed) {
  stats.m_assistKills = stats.m_deaths = stats.m_enemyKills = static_cast<uint16_t>(seed);
  stats.m_didIncapacitate = stats.m_individualScore = stats.m_initialRoundXp = stats.m_initialSalvage = seed;
  stats.m_lastIncapacitatedDamageType = stats.m_matchScoreFromXP = stats.m_prestige = stats.m_reviveGiven = seed;
  stats.m_reviveReceived = stats.m_roundScoreFromXP = stats.m_salvage = stats.m_teamScore = seed;
  stats.m_wasIncapacitated = stats.m_xp = seed;
  stats.m_lastIncapacitatedTimeStamp = stats.m_lastIncapacitator = stats.m_lastWasKilledOrIncapacitatedTimeStamp = 1;
  for (int i = 0; i < kElementsPerContainer; ++i) {
    for (Corvane::MemberVector<int32_t>* v :
         {&stats.m_achievementVector, &stats.m_collectibleVector, &stats.m_highlightVector,
          &stats.m_noticeableActionEnableVector, &stats.m_noticeableActionVector,
          &stats.m_playerAttemptToReviveVector, &stats.m_playerDeathVector, &stats.m_playerDeliverFlagVector,
          &stats.m_playerDestroyVector, &stats.m_playerDidIncapacitateVector, &stats.m_playerDidReviveVector,
          &stats.m_playerExplosionKillVector, &stats.m_playerHitVector, &stats.m_playerIsHitVector,
          &stats.m_playerKillVector, &stats.m_playerOpenVector, &stats.m_playerPickupFlagVector,
          &stats.m_playerPlaceVector, &stats.m_playerShootVector, &stats.m_playerWasIncapacitatedVector,
          &stats.m_playerWasRevivedVector})
      v->PushBack(seed + i);
    stats.m_playerDeathPendingList.PushBack(seed + i);
  }
}

struct Players {
  Players() : masters(kPlayers), duplicas(kPlayers) {
    for (int p = 0; p < kPlayers; ++p) Fill(masters[p], p);
  }
  std::vector<Stats> masters;
  std::vector<Stats> duplicas;
};

void Report(benchmark::State& state, uint64_t bytes, uint64_t fields, uint64_t journalEntries) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["fields"] = static_cast<double>(fields);
  state.counters["journal_entries"] = static_cast<double>(journalEntries);
}

// Creation: every dataset whole into one message, then read on the duplicas.
void BM_GeneratedStatsWhole(benchmark::State& state) {
  Players players;
  uint64_t bytes = 0;
  Corvane::ByteStream out;  // kept, as the reference keeps its reserved buffer
  for (auto _ : state) {
    out.Reset();
    for (const Stats& stats : players.masters) stats.Write(out, true);
    Corvane::ByteStream in(out.GetBuffer());
    for (Stats& stats : players.duplicas) benchmark::DoNotOptimize(stats.Read(in));
    bytes = out.GetBuffer()->GetLength();
  }
  Report(state, bytes, uint64_t{kPlayers} * kFields * 2, 0);
}

// Updates: two changes per player (an appended kill, an assigned hit), sent as journals.
void BM_GeneratedStatsJournal(benchmark::State& state) {
  Players players;
  {
    Corvane::ByteStream creation;
    for (const Stats& stats : players.masters) stats.Write(creation, true);
    Corvane::ByteStream in(creation.GetBuffer());
    for (Stats& stats : players.duplicas) stats.Read(in);
  }
  uint64_t bytes = 0;
  int32_t round = 0;
  Corvane::ByteStream out;
  for (auto _ : state) {
    ++round;
    for (Stats& stats : players.masters) {
      stats.m_playerKillVector.PopBack();
      stats.m_playerKillVector.PushBack(round);
      stats.m_playerHitVector.Set(0, round);
    }
    out.Reset();
    for (const Stats& stats : players.masters) stats.Write(out, false);
    Corvane::ByteStream in(out.GetBuffer());
    for (Stats& stats : players.duplicas) benchmark::DoNotOptimize(stats.Read(in));
    bytes = out.GetBuffer()->GetLength();
  }
  if (players.duplicas[3].m_playerHitVector[0] != round) state.SkipWithError("the journals did not arrive");
  Report(state, bytes, uint64_t{kPlayers} * kFields * 2, uint64_t{kPlayers} * 3);
}

// The reference: the same scalars in a fixed struct and 22 plain vectors, written field by
// field into a byte buffer and read back, vectors copied whole.
struct PlainStats {
  std::array<int32_t, kScalarFields> scalars;
  std::array<std::vector<int32_t>, kContainers> containers;
};

void BM_PlainStatsWhole(benchmark::State& state) {
  std::vector<PlainStats> masters(kPlayers);
  std::vector<PlainStats> duplicas(kPlayers);
  for (int p = 0; p < kPlayers; ++p) {
    masters[p].scalars.fill(p);
    for (auto& v : masters[p].containers) v.assign(kElementsPerContainer, p);
  }
  uint64_t bytes = 0;
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    for (const PlainStats& stats : masters) {
      for (int32_t value : stats.scalars) {
        const size_t at = out.size();
        out.resize(at + sizeof(value));
        std::memcpy(out.data() + at, &value, sizeof(value));
      }
      for (const auto& v : stats.containers) {
        const uint32_t count = static_cast<uint32_t>(v.size());
        const size_t at = out.size();
        out.resize(at + 1 + sizeof(count) + count * sizeof(int32_t));
        out[at] = 1;
        std::memcpy(out.data() + at + 1, &count, sizeof(count));
        std::memcpy(out.data() + at + 1 + sizeof(count), v.data(), count * sizeof(int32_t));
      }
    }
    size_t at = 0;
    for (PlainStats& stats : duplicas) {
      for (int32_t& value : stats.scalars) {
        std::memcpy(&value, out.data() + at, sizeof(value));
        at += sizeof(value);
      }
      for (auto& v : stats.containers) {
        uint32_t count = 0;
        std::memcpy(&count, out.data() + at + 1, sizeof(count));
        at += 1 + sizeof(count);
        v.resize(count);
        std::memcpy(v.data(), out.data() + at, count * sizeof(int32_t));
        at += count * sizeof(int32_t);
      }
    }
    benchmark::DoNotOptimize(duplicas.data());
    bytes = out.size();
  }
  Report(state, bytes, uint64_t{kPlayers} * kFields * 2, 0);
}

BENCHMARK(BM_GeneratedStatsWhole);
BENCHMARK(BM_GeneratedStatsJournal);
BENCHMARK(BM_PlainStatsWhole);

}  // namespace

BENCHMARK_MAIN();
