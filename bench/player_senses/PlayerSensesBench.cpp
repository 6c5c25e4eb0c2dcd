// A player among 200 candidates placed at random within 600 units runs one frame of her three
// senses: SenseTargetList::Update on each (every node's validity and band conditions, moves
// between bands, the sort of the best band), then FindBest on sense 0. The reference runs the
// same band tests (distance within 150, within 400, within 800 and 60 degrees of her front)
// over a plain vector (each candidate's focus point and not-targetable flag read once a frame, as
// the senses share them) and std::stable_sort's each band by distance. Both print the candidates
// per band and the best one's unique id, which must agree. The moving pair steps the player
// by a hair each frame: no band geometry stays bit for bit the same, and a band a node kept
// holds only by its candidate's margins. The turning pair turns her by a hair each frame: a
// band a node kept holds by its margins less the turn of her axes since it was met.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/senses/SenseTargetList.h"
#include "tests/support/InstanceFixtures.h"

namespace {

constexpr uint32_t kCandidates = 200;
constexpr uint32_t kFirstId = 100;
constexpr float kSpread = 600.0f;
constexpr float kBandReach[3] = {150.0f, 400.0f, 800.0f};
constexpr float kFrontAngle = 60.0f;
/// How far the player steps to and fro in the moving run, and turns to and fro in the
/// turning run (radians): no candidate changes band by either.
constexpr float kStep = 0.001f;
constexpr float kTurn = 1e-6f;

/// What changes between frames.
enum class Motion { kStill, kMoving, kTurning };

struct Lcg {
  uint32_t state = 12345;
  float Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

zyn::SenseCondition Condition(int16_t kind, int16_t direction, float limit, float y = 0.0f) {
  return {kind, direction, limit, {0.0f, y, 0.0f}};
}

// Nearest first within each band: the first condition (distance at least 0) is the sort key.
zyn::SenseDefinition Definition() {
  zyn::SenseDefinition d;
  d.bandCount = 3;
  d.bands[0] = {2, false, {Condition(1, 0, 0.0f), Condition(1, 1, kBandReach[0])}};
  d.bands[1] = {2, false, {Condition(1, 0, 0.0f), Condition(1, 1, kBandReach[1])}};
  d.bands[2] = {3, false, {Condition(1, 0, 0.0f), Condition(1, 1, kBandReach[2]), Condition(4, 1, kFrontAngle, -1.0f)}};
  return d;
}

struct Scene {
  Scene() {
    zyn::InitEventSystem();
    owner = &world.Add(1);
    Lcg random;
    for (uint32_t i = 0; i < kCandidates; ++i) {
      zyn::Instance& c = world.Add(kFirstId + i);
      c.position = {(random.Next() * 2.0f - 1.0f) * kSpread, (random.Next() * 2.0f - 1.0f) * kSpread, 0.0f, 0.0f};
      zyn::CreateGameFlagComponent(c);
      candidates.push_back(&c);
    }
  }
  test::InstanceWorld world;
  zyn::Instance* owner = nullptr;
  std::vector<zyn::Instance*> candidates;
};

void ReportBands(benchmark::State& state, const uint32_t (&bands)[4], uint32_t best) {
  state.counters["band0"] = bands[0];
  state.counters["band1"] = bands[1];
  state.counters["band2"] = bands[2];
  state.counters["rest"] = bands[3];
  state.counters["best_id"] = best;
}

// One frame of each side, kept out of line so an instruction count (callgrind) can take it
// alone; the best candidate's unique id, 0 for none.
[[gnu::noinline]] uint32_t SensesFrame(zyn::PlayerSenses& senses, zyn::Instance* owner) {
  senses.Update(1.0f);
  zyn::SenseTargetNode* node = senses.List(0).FindBest(owner);
  return node != nullptr ? zyn::GetInstance(node->entry.handle)->uniqueId : 0;
}

// Steps or turns the player to and fro for the frame.
void MoveOwner(zyn::Instance& owner, Motion motion, uint32_t frame) {
  const bool out = (frame & 1) != 0;
  if (motion == Motion::kMoving) owner.position.x = out ? kStep : 0.0f;
  if (motion == Motion::kTurning) owner.rotation.z = out ? kTurn : 0.0f;
}

// The player's senses over the scene, frame after frame.
void RunPlayerSenses(benchmark::State& state, Motion motion) {
  Scene scene;
  const zyn::SenseDefinition definition = Definition();
  const zyn::SenseDefinition* const definitions[zyn::kSenseCount] = {&definition, &definition, &definition};
  zyn::PlayerSenses senses(scene.owner, definitions);
  for (zyn::Instance* c : scene.candidates)
    for (uint32_t s = 0; s < zyn::kSenseCount; ++s) senses.AddToSense(c, s, -1);
  uint32_t best = 0;
  uint32_t frame = 0;
  for (auto _ : state) {
    MoveOwner(*scene.owner, motion, ++frame);
    best = SensesFrame(senses, scene.owner);
    benchmark::DoNotOptimize(best);
  }
  zyn::SenseTargetList& list = senses.List(0);
  const uint32_t bands[4] = {static_cast<uint32_t>(list.Band(0).count), static_cast<uint32_t>(list.Band(1).count),
                             static_cast<uint32_t>(list.Band(2).count), static_cast<uint32_t>(list.Rest().count)};
  ReportBands(state, bands, best);
}

void BM_PlayerSenses(benchmark::State& state) { RunPlayerSenses(state, Motion::kStill); }
BENCHMARK(BM_PlayerSenses);

void BM_PlayerSensesMoving(benchmark::State& state) { RunPlayerSenses(state, Motion::kMoving); }
BENCHMARK(BM_PlayerSensesMoving);

void BM_PlayerSensesTurning(benchmark::State& state) { RunPlayerSenses(state, Motion::kTurning); }
BENCHMARK(BM_PlayerSensesTurning);

// The reference: the same tests for each sense over a plain vector, a stable sort per band.
struct ReferenceEntry {
  zyn::Instance* instance;
  float distance;
};
using ReferenceBands = std::vector<ReferenceEntry>[zyn::kSenseCount][4];

/// A candidate as each frame finds it: its focus point, and whether it may be sensed at all.
struct ReferenceCandidate {
  zyn::Vector3 focus;
  bool targetable;
};

[[gnu::noinline]] uint32_t ReferenceFrame(const Scene& scene, ReferenceBands& bands, float cosFront,
                                          std::vector<ReferenceCandidate>& found) {
  // Once a frame for every sense, as the senses share it: the candidate's focus point (the
  // band tests measure it, not its position) and its not-targetable flag.
  found.resize(scene.candidates.size());
  for (size_t i = 0; i < scene.candidates.size(); ++i) {
    zyn::Instance* c = scene.candidates[i];
    c->GetFocusPosition(found[i].focus);
    found[i].targetable =
        (zyn::GameFlagComponent::GetFlags(c->gameFlags) & zyn::SenseTargetList::kNotTargetableFlag) == 0;
  }
  for (uint32_t s = 0; s < zyn::kSenseCount; ++s) {
    for (auto& band : bands[s]) band.clear();
    for (size_t i = 0; i < scene.candidates.size(); ++i) {
      zyn::Instance* c = scene.candidates[i];
      const float x = found[i].focus.x - scene.owner->position.x;
      const float y = found[i].focus.y - scene.owner->position.y;
      const float d = std::sqrt(x * x + y * y);
      uint32_t band = 3;
      if (!found[i].targetable) band = 3;  // the rest, whatever its distance
      else if (d <= kBandReach[0]) band = 0;
      else if (d <= kBandReach[1]) band = 1;
      else if (d <= kBandReach[2] && d > 0.0f && -y / d >= cosFront) band = 2;
      bands[s][band].push_back({c, d});
    }
    for (uint32_t b = 0; b < 3; ++b)
      std::stable_sort(bands[s][b].begin(), bands[s][b].end(),
                       [](const ReferenceEntry& a, const ReferenceEntry& b) { return a.distance < b.distance; });
  }
  for (uint32_t b = 0; b < 3; ++b)
    if (!bands[0][b].empty()) return bands[0][b].front().instance->uniqueId;
  return 0;
}

void RunReference(benchmark::State& state, Motion motion) {
  Scene scene;
  ReferenceBands bands;
  std::vector<ReferenceCandidate> found;
  const float cosFront = std::cos(kFrontAngle * 0.017453292f);
  uint32_t best = 0;
  uint32_t frame = 0;
  for (auto _ : state) {
    MoveOwner(*scene.owner, motion, ++frame);
    best = ReferenceFrame(scene, bands, cosFront, found);
    benchmark::DoNotOptimize(best);
  }
  const uint32_t counts[4] = {static_cast<uint32_t>(bands[0][0].size()), static_cast<uint32_t>(bands[0][1].size()),
                              static_cast<uint32_t>(bands[0][2].size()), static_cast<uint32_t>(bands[0][3].size())};
  ReportBands(state, counts, best);
}

void BM_PlayerSensesReference(benchmark::State& state) { RunReference(state, Motion::kStill); }
BENCHMARK(BM_PlayerSensesReference);

void BM_PlayerSensesMovingReference(benchmark::State& state) { RunReference(state, Motion::kMoving); }
BENCHMARK(BM_PlayerSensesMovingReference);

void BM_PlayerSensesTurningReference(benchmark::State& state) { RunReference(state, Motion::kTurning); }
BENCHMARK(BM_PlayerSensesTurningReference);

}  // namespace

BENCHMARK_MAIN();
