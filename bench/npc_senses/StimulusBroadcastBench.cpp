// One gunshot stimulus a round, broadcast by the battle conductor to its 255 individuals: 100
// listening NPCs spread over 4000 x 4000 units and 155 other instances (5 players, 150 props).
// Each NPC judges the shot by its source's alliance, notices it within its awareness radius
// plus the shot's range, records a heard entry and works out its reaction delay (its distance,
// a friendly NPC nearer the shot, a spot off the navigation). The reference does the same
// tests as one loop over position and alliance arrays (the listeners' sight starts, where
// their awareness is measured from, taken once: they stand still). Both print the entries written and
// the delays handed to the planner; the reference also counts the delays equal to the
// broadcast's, which must be all of them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/npc/threat/StimulusReactionDelays.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/player/senses/SenseWorld.h"
#include "tests/game/npc/NpcWorld.h"

namespace stimulus_broadcast {

constexpr uint32_t kListeners = 100;
constexpr uint32_t kPlayers = 5;
constexpr uint32_t kProps = 150;
constexpr float kSpread = 2000.0f;
constexpr uint32_t kRoundMs = 100;
constexpr int32_t kGunshot = 1;
constexpr float kShotRange = 1200.0f;
constexpr uint32_t kFirstListenerId = 100;

const std::string kListenerLines =
    "npc alliance 2\n"
    "npc range 300\n"
    "npc sense-duration 5\n"
    "npc high-alert-seconds 8\n";

struct Lcg {
  uint32_t state = 77;
  float Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
  zyn::Vector3 Spot() { return {(Next() * 2.0f - 1.0f) * kSpread, (Next() * 2.0f - 1.0f) * kSpread, 0.0f, 0.0f}; }
};

/// The delays the broadcast hands to the planner, by listener.
class DelayLog final : public NpcPlanning {
 public:
  void RequestReplan(NpcComponent&, bool, const char*) override {}
  void RaiseReactionDelay(NpcComponent& npc, float seconds) override {
    delays[npc.instance->uniqueId - kFirstListenerId] = seconds;
    ++raised;
  }
  void ClearReactionDelay(NpcComponent&) override {}
  std::vector<float> delays = std::vector<float>(kListeners, -1.0f);
  uint64_t raised = 0;
};

struct Counters {
  uint64_t entries = 0;
  uint64_t delays = 0;
  uint64_t delaysEqual = 0;
};

/// The listeners, the players and the props, every one an individual of the conductor, and
/// the shooter (one of the players) moving to a new spot each round.
struct Scene {
  Scene() {
    Lcg random;
    for (uint32_t i = 0; i < kListeners; ++i) listeners.push_back(world.Spawn(kFirstListenerId + i, random.Spot()));
    for (uint32_t i = 0; i < kPlayers + kProps; ++i) {
      zyn::Instance& other = world.AddInstance(300 + i, random.Spot());
      if (i < kPlayers) other.flags |= zyn::Instance::kPlayerFlag;
      BattleConductor::Get().AddIndividual(&other);
      others.push_back(&other);
    }
    shooter = others.front();
  }
  void NextRound() {
    shooter->position = spots.Spot();
    world.clock.now += kRoundMs;
    std::fill(planning.delays.begin(), planning.delays.end(), -1.0f);
  }
  zyn::BattleStimulus Shot() const {
    zyn::BattleStimulus shot;
    shot.Init(kGunshot, shooter, kShotRange);
    return shot;
  }

  test::NpcWorld world{kListenerLines};
  DelayLog planning;
  zyn::ScopedService<NpcPlanning> usePlanning{NpcPlanningSlot(), planning};
  std::vector<NpcComponent*> listeners;
  std::vector<zyn::Instance*> others;
  zyn::Instance* shooter = nullptr;
  Lcg spots{991};
};

void Report(benchmark::State& state, const Counters& c, bool reference) {
  state.counters["entries_written"] = static_cast<double>(c.entries);
  state.counters["delays"] = static_cast<double>(c.delays);
  if (reference) state.counters["delays_equal"] = static_cast<double>(c.delaysEqual);
}

uint64_t HeardEntries(Scene& scene) {
  uint64_t heard = 0;
  for (NpcComponent* npc : scene.listeners)
    heard += npc->senses.FindEntry(scene.shooter, SenSys::kSenseHeard, kGunshot) != nullptr ? 1 : 0;
  return heard;
}

void BM_StimulusBroadcast(benchmark::State& state) {
  Scene scene;
  Counters last;
  for (auto _ : state) {
    state.PauseTiming();
    scene.NextRound();
    for (NpcComponent* npc : scene.listeners) npc->senses.ForgetAll();
    const uint64_t raised = scene.planning.raised;
    state.ResumeTiming();
    BattleConductor::Get().BroadcastStimulus(scene.Shot());
    last.entries = HeardEntries(scene);
    last.delays = scene.planning.raised - raised;
    benchmark::DoNotOptimize(last);
  }
  Report(state, last, false);
}

void BM_StimulusBroadcastReference(benchmark::State& state) {
  Scene scene;
  const BattleConductor& conductor = BattleConductor::Get();
  const uint32_t count = conductor.GetNumIndividuals();
  // The individuals as arrays: position, alliance, whether a live NPC, and the listeners'
  // awareness radius (their range setting) and where their sight starts (they stand still).
  std::vector<float> x(count), y(count), z(count), awareness(count);
  std::vector<zyn::Vector3> eye(count);
  std::vector<int32_t> alliance(count);
  std::vector<uint32_t> layer(count);
  std::vector<uint8_t> liveNpc(count);
  for (uint32_t i = 0; i < count; ++i) {
    zyn::Instance* individual = conductor.GetIndividualAt(i);
    const NpcComponent* npc = GetInstanceNpcComponent(individual);
    alliance[i] = AllianceOf(individual);
    liveNpc[i] = npc != nullptr && !npc->dead ? 1 : 0;
    awareness[i] = npc != nullptr ? npc->rangeSetting : 0.0f;
    layer[i] = npc != nullptr ? npc->QueryLayer() : 0;
    NpcSightQuery query;
    query.Init(individual, nullptr);
    eye[i] = query.GetStartPoint();
  }
  zyn::SenseWorld& relations = zyn::GetSenseWorld();
  std::vector<float> delays(count);
  Counters last;
  for (auto _ : state) {
    state.PauseTiming();
    scene.NextRound();
    for (NpcComponent* npc : scene.listeners) npc->senses.ForgetAll();
    state.ResumeTiming();
    for (uint32_t i = 0; i < count; ++i) {
      const zyn::Vector3& at = conductor.GetIndividualAt(i)->position;
      x[i] = at.x;
      y[i] = at.y;
      z[i] = at.z;
    }
    const zyn::Vector3 shot = scene.shooter->position;
    const int32_t source = AllianceOf(scene.shooter);
    Counters round;
    for (uint32_t i = 0; i < count; ++i) {
      delays[i] = -1.0f;
      if (liveNpc[i] == 0 || relations.AreAlliancesFriendly(alliance[i], source)) continue;
      const float ex = eye[i].x - shot.x, ey = eye[i].y - shot.y, ez = eye[i].z - shot.z;
      const float reach = awareness[i] + kShotRange;
      if (!(reach > 0.0f && reach * reach >= ex * ex + ey * ey + ez * ez)) continue;
      const float dx = x[i] - shot.x, dy = y[i] - shot.y, dz = z[i] - shot.z;
      const float d2 = dx * dx + dy * dy + dz * dz;
      ++round.entries;
      float delay = std::sqrt(d2) * kStimulusDelaySecondsPerUnit;
      bool friendNearer = false;
      for (uint32_t j = 0; j < count && !friendNearer; ++j) {
        if (j == i || liveNpc[j] == 0 || !relations.AreAlliancesFriendly(alliance[i], alliance[j])) continue;
        const float fx = x[j] - shot.x, fy = y[j] - shot.y, fz = z[j] - shot.z;
        friendNearer = fx * fx + fy * fy + fz * fz < d2;
      }
      if (friendNearer) delay += kStimulusNearerFriendDelay;
      zyn::Vector3 reachable;
      if (!zyn::GetNavigationQueries().NearestNavigablePoint(shot, layer[i], kStimulusReachSearchRadius, &reachable))
        delay += kStimulusOffNavigationDelay;
      delays[i] = delay;
      ++round.delays;
    }
    state.PauseTiming();
    // The broadcast over the same round gives the delays to compare with.
    BattleConductor::Get().BroadcastStimulus(scene.Shot());
    for (uint32_t i = 0; i < count; ++i) {
      const zyn::Instance* individual = conductor.GetIndividualAt(i);
      if (liveNpc[i] == 0 || delays[i] < 0.0f) continue;
      const float given = scene.planning.delays[individual->uniqueId - kFirstListenerId];
      round.delaysEqual += given == delays[i] ? 1 : 0;
    }
    state.ResumeTiming();
    last = round;
    benchmark::DoNotOptimize(last);
  }
  Report(state, last, true);
}

constexpr int64_t kRounds = 200;
BENCHMARK(BM_StimulusBroadcast)->Unit(benchmark::kMicrosecond)->Iterations(kRounds);
BENCHMARK(BM_StimulusBroadcastReference)->Unit(benchmark::kMicrosecond)->Iterations(kRounds);

}  // namespace stimulus_broadcast
