// 100 NPCs facing -y, spread over 4000 x 4000 units, each sweep their senses once a round:
// 5 players and 250 registered instances (the 100 NPCs and 150 props that shift 30 units to
// and fro every round), tested against two cones (a 1500-unit cone of 120 degrees and a
// 600-unit slab of 300 degrees), with one sight line per instance in a cone through a scene of
// 40 boxes, and the sense memory updated. The reference does the same cone arithmetic as
// straight loops over position arrays, casts the same rays (the same jitter draws), keeps its
// sensings in a flat array indexed by NPC and instance, and skips what is still remembered
// from nearly the same place as the memory does. Both print the sensings recorded, the entries
// kept at the end of the round, the sight tests and the clear lines, which must agree.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSweeps.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/RayWorld.h"
#include "platform/processor/PortableMath.h"

namespace {

constexpr uint32_t kNpcs = 100;
constexpr uint32_t kPlayers = 5;
constexpr uint32_t kProps = 150;
constexpr uint32_t kBoxes = 40;
constexpr float kSpread = 2000.0f;
constexpr float kPropShift = 30.0f;
constexpr uint32_t kRoundMs = 250;
constexpr float kEyeHeight = 150.0f;
constexpr float kTestHeight = 100.0f;
constexpr float kAimHeight = 150.0f;
constexpr float kDurationSeconds = 5.0f;
constexpr uint32_t kDurationMs = 5000;
constexpr uint32_t kStillRememberedMs = 1250;
constexpr float kStillThereSquared = 625.0f;
constexpr uint32_t kSightMask = 0xC7A41B8B;

struct ConeShape {
  float range, fov, up, down;
  bool slab;
};
constexpr ConeShape kCones[2] = {{1500.0f, 120.0f, 30.0f, 30.0f, false}, {600.0f, 300.0f, 45.0f, 45.0f, true}};

const std::string kNpcLines =
    "npc alliance 2\n"
    "npc sense-duration 5\n"
    "npc-sense-shape 1500 120 30 30 0 0\n"
    "npc-sense-shape 600 300 45 45 1 0\n";

struct Lcg {
  uint32_t state = 2024;
  float Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

struct Counters {
  uint64_t sensings = 0;
  uint64_t kept = 0;
  uint64_t sightTests = 0;
  uint64_t clear = 0;
};

/// The scene both runs share: NPCs, players and props, and the boxes of the collision world.
struct Scene {
  Scene() {
    Lcg random;
    const auto spot = [&random]() {
      return zyn::Vector3{(random.Next() * 2.0f - 1.0f) * kSpread, (random.Next() * 2.0f - 1.0f) * kSpread, 0.0f, 0.0f};
    };
    for (uint32_t i = 0; i < kNpcs; ++i) {
      NpcComponent* npc = world.Spawn(100 + i, spot());
      npc->senses.candidateFilter = nullptr;  // every instance is worth a look here
      npcs.push_back(npc);
    }
    for (uint32_t i = 0; i < kPlayers; ++i) {
      zyn::Instance& player = world.AddInstance(300 + i, spot());
      player.flags |= zyn::Instance::kPlayerFlag;
      SenSys::AddSensablePlayer(&player);
    }
    for (uint32_t i = 0; i < kProps; ++i) SenSys::RegisterSensable(&world.AddInstance(400 + i, spot()), 0);
    for (uint32_t i = 0; i < kBoxes; ++i) {
      zyn::Vector3 centre = spot();
      centre.z = 150.0f;
      rays.AddBox(centre, {40.0f, 40.0f, 150.0f, 0.0f}, nullptr);
    }
    rays.Settle();
    // The candidates in sweep order: the players, then the registered list.
    const SenSys::SensableLists& lists = SenSys::GetSensableLists();
    for (const zyn::InstanceHandle& handle : lists.players) order.push_back(zyn::GetInstance(handle));
    for (const SenSys::SensableInstance& entry : lists.registered) order.push_back(zyn::GetInstance(entry.handle));
  }

  /// The props shift to the other side of where they were; the clock moves on a round.
  void NextRound() {
    shift = -shift;
    for (zyn::Instance* instance : order) {
      if ((instance->flags & (zyn::Instance::kNpcFlag | zyn::Instance::kPlayerFlag)) == 0) instance->position.x += shift;
    }
    world.clock.now += kRoundMs;
  }

  test::NpcWorld world{kNpcLines};
  test::RayWorld rays{4000.0f};
  std::vector<NpcComponent*> npcs;
  std::vector<zyn::Instance*> order;
  float shift = kPropShift;
};

void Report(benchmark::State& state, const Counters& c) {
  state.counters["sensings"] = static_cast<double>(c.sensings);
  state.counters["entries_kept"] = static_cast<double>(c.kept);
  state.counters["sight_tests"] = static_cast<double>(c.sightTests);
  state.counters["clear_lines"] = static_cast<double>(c.clear);
}

// Two NPCs a millisecond: the throttle lets every NPC sweep once a round.
void AdvanceForNpc(Scene& scene, uint32_t i) {
  if (i > 0 && i % SenSys::kSweepsPerMillisecond == 0) ++scene.world.clock.now;
}

void BM_NpcSenses(benchmark::State& state) {
  Scene scene;
  Counters last;
  for (auto _ : state) {
    scene.NextRound();
    zyn::GlobalRandom() = zyn::Random{};
    const SenSys::SenseCounts before = SenSys::GetSensableLists().counts;
    const SightTestCounts sightBefore = GetSightTestCounts();
    for (uint32_t i = 0; i < kNpcs; ++i) {
      AdvanceForNpc(scene, i);
      scene.npcs[i]->senses.ExpireEntries();
      scene.npcs[i]->senses.SweepRegistered(SenSys::kSenseEveryKind);
    }
    const SenSys::SenseCounts& after = SenSys::GetSensableLists().counts;
    last.sensings = (after.sensedPlayers + after.sensedNpcs + after.sensedOthers) -
                    (before.sensedPlayers + before.sensedNpcs + before.sensedOthers);
    last.sightTests = GetSightTestCounts().tests - sightBefore.tests;
    last.clear = GetSightTestCounts().clear - sightBefore.clear;
    last.kept = 0;
    for (NpcComponent* npc : scene.npcs) last.kept += npc->senses.EntryCount();
    benchmark::DoNotOptimize(last);
  }
  Report(state, last);
}

/// The reference's memory of one NPC about one instance.
struct FlatEntry {
  uint32_t expiry = 0;
  zyn::Vector3 position = {};
  bool valid = false;
};

bool InFlatCone(const ConeShape& cone, float x, float y, float z) {
  const float d2 = cone.slab ? x * x + y * y : x * x + y * y + z * z;
  if (d2 > cone.range * cone.range) return false;
  if (cone.slab) {
    const float up = zyn::Sin(std::min(cone.up, 89.0f) * SenSys::kDegreesToRadians) /
                     zyn::Cos(std::min(cone.up, 89.0f) * SenSys::kDegreesToRadians) * cone.range;
    const float down = zyn::Sin(std::min(cone.down, 89.0f) * SenSys::kDegreesToRadians) /
                       zyn::Cos(std::min(cone.down, 89.0f) * SenSys::kDegreesToRadians) * cone.range;
    if (z < -down || z > up) return false;
  } else {
    const float elevation = zyn::FastAtan2(z, std::sqrt(x * x + y * y));
    if (elevation > cone.up * SenSys::kDegreesToRadians || elevation < -cone.down * SenSys::kDegreesToRadians)
      return false;
  }
  return std::fabs(zyn::FastAtan2(x, -y)) <= cone.fov * SenSys::kDegreesToRadians * 0.5f;
}

void BM_NpcSensesReference(benchmark::State& state) {
  Scene scene;
  const size_t candidates = scene.order.size();
  std::vector<float> px(candidates), py(candidates), pz(candidates);
  std::vector<float> ex(kNpcs), ey(kNpcs), ez(kNpcs);
  std::vector<size_t> self(kNpcs, candidates);
  for (uint32_t i = 0; i < kNpcs; ++i) {
    const zyn::Vector3& p = scene.npcs[i]->instance->position;
    ex[i] = p.x;
    ey[i] = p.y;
    ez[i] = p.z + kEyeHeight;
    for (size_t c = 0; c < candidates; ++c)
      if (scene.order[c] == scene.npcs[i]->instance) self[i] = c;
  }
  std::vector<FlatEntry> memory(kNpcs * candidates);
  zyn::CollisionWorld& world = scene.rays.world();
  Counters last;
  for (auto _ : state) {
    scene.NextRound();
    zyn::Random jitter;
    Counters round;
    for (size_t c = 0; c < candidates; ++c) {
      px[c] = scene.order[c]->position.x;
      py[c] = scene.order[c]->position.y;
      pz[c] = scene.order[c]->position.z;
    }
    for (uint32_t i = 0; i < kNpcs; ++i) {
      AdvanceForNpc(scene, i);
      const uint32_t now = scene.world.clock.now;
      FlatEntry* row = &memory[i * candidates];
      for (size_t c = 0; c < candidates; ++c)
        if (row[c].valid && row[c].expiry <= now) row[c].valid = false;
      for (size_t c = 0; c < candidates; ++c) {
        if (c == self[i]) continue;
        FlatEntry& entry = row[c];
        const bool registered = c >= kPlayers;
        if (registered && entry.valid) {
          const float dx = entry.position.x - px[c], dy = entry.position.y - py[c], dz = entry.position.z - pz[c];
          if (dx * dx + dy * dy + dz * dz < kStillThereSquared && entry.expiry > now + kStillRememberedMs) continue;
        }
        const float x = px[c] - ex[i], y = py[c] - ey[i], z = pz[c] + kTestHeight - ez[i];
        if (!InFlatCone(kCones[0], x, y, z) && !InFlatCone(kCones[1], x, y, z)) continue;
        ++round.sightTests;
        zyn::Vector3 aimed = {px[c], py[c], pz[c] + kAimHeight, 0.0f};
        aimed.x += jitter.NextFloatInRange(0.0f, 15.0f) - 7.5f;
        aimed.y += jitter.NextFloatInRange(0.0f, 15.0f) - 7.5f;
        aimed.z += jitter.NextFloatInRange(0.0f, 15.0f) - 7.5f;
        zyn::RayHit hit{};
        const bool blocked = world.RayCast(kSightMask, {ex[i], ey[i], ez[i], 0.0f}, aimed, &hit,
                                           scene.npcs[i]->instance, nullptr) &&
                             hit.kind != zyn::kRayHitNothing;
        if (blocked) continue;
        ++round.clear;
        ++round.sensings;
        entry.valid = true;
        entry.expiry = now + kDurationMs;
        entry.position = {px[c], py[c], pz[c], 0.0f};
      }
    }
    for (const FlatEntry& entry : memory) round.kept += entry.valid ? 1 : 0;
    last = round;
    benchmark::DoNotOptimize(last);
  }
  Report(state, last);
}

// A fixed count of rounds, so both report the counters of the same round.
constexpr int64_t kRounds = 40;
BENCHMARK(BM_NpcSenses)->Unit(benchmark::kMillisecond)->Iterations(kRounds);
BENCHMARK(BM_NpcSensesReference)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

}  // namespace

BENCHMARK_MAIN();
