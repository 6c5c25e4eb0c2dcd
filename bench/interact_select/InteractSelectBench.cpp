// A player among 200 usable objects with two interact profiles each (a sphere and a cylinder
// of radii between 40 and 240), placed at random within 400 units, picks the interaction to
// start once a frame through the registry; an NPC at the same spot queries 200 advertisements
// of one key. The references run the same range and volume tests over a plain vector of
// (object, profile) pairs and std::sort the candidates by kind and ground distance. Both
// print the candidates found and the pick (its object's unique id), which must agree.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/interact/InteractVolumes.h"
#include "game/components/interact/PlayerInteractState.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/InteractPlayers.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"

namespace {

// Times picking an interaction and answering an advertisement query, each against a plain loop
// over the same scene. GetScene builds that scene on its first call and keeps it until the program
// ends; it sets up the global component array and manager, then places objects with a fixed-seed
// generator. The references gather their pairs or copy the entries before the timed loop, so only
// filtering and sorting are measured. Counters are read after the loop and describe its last
// iteration.
constexpr uint32_t kObjects = 200;
constexpr uint32_t kPlayerId = 1;
constexpr uint32_t kFirstObjectId = 100;
constexpr uint32_t kAdvertiseKey = 9;
constexpr float kSpread = 400.0f;

/// A small deterministic generator (the scene must be the same for both sides).
struct Lcg {
  uint32_t state = 12345;
  // Steps the state modulo 2^32 and scales bits 16 to 30 to 0..1, both ends included. The first
  // step from 12345 gives 3554416254, whose bits are 21468, so about 0.655.
  float Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

// Takes five numbers from the generator: a radius and a kind for each profile, then the
// advertisement's radius. Adding, dropping or reordering a draw changes every object built
// afterwards.
packer::InteractBlockContents ObjectBlock(Lcg& random) {
  packer::InteractBlockContents block;
  for (uint32_t p = 0; p < 2; ++p) {
    packer::InteractProfileContents profile;
    profile.name = p == 0 ? "use" : "search";
    packer::VolumeContents volume;
    volume.shape = p == 0 ? static_cast<uint32_t>(zyn::VolumeShape::kSphere)
                          : static_cast<uint32_t>(zyn::VolumeShape::kCylinder);
    volume.dims[0] = 40.0f + 200.0f * random.Next();
    volume.dims[1] = 300.0f;
    profile.volume = volume;
    profile.flags = 0;
    profile.keys = {0};
    // Truncation gives 0, 1 or 2; 3 comes up only when Next returns exactly 1.
    profile.kind = static_cast<uint32_t>(random.Next() * 3.0f);
    block.profiles.push_back(profile);
  }
  packer::AdvertiseProfileContents ad;
  ad.name = "cover";
  ad.volume = packer::SphereVolume(60.0f + 200.0f * random.Next());
  ad.keys = {kAdvertiseKey};
  block.advertises.push_back(ad);
  return block;
}

/// The scene: instances, components and the tables, built once.
struct Scene {
  ::test::InstanceWorld world;
  ::test::InteractPlayers players;
  // Declared after players, which it is built from, so it is also destroyed before it.
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers{zyn::PlayerNeighbourSlot(), players};
  // Owns the layouts the components' blocks come from. Through unique_ptr a layout keeps its
  // address when the vector grows.
  std::vector<std::unique_ptr<::test::PlacedLayout>> blocks;
  zyn::Instance* player = nullptr;
  zyn::Instance* npc = nullptr;

  // The array and manager are set up before the first component is created. Player and NPC stand
  // at the origin without an interact component, so neither appears among the reference's pairs.
  Scene() {
    zyn::InitEventSystem();
    zyn::InteractComponentArray().Construct("InteractComponentArray");
    zyn::InteractComponentManager::Init();
    player = &Add(kPlayerId, 0.0f, 0.0f);
    players.Add(*player, true);
    players.local = player;
    npc = &Add(2, 0.0f, 0.0f);
    Lcg random;
    for (uint32_t i = 0; i < kObjects; ++i) {
      const float x = (random.Next() * 2.0f - 1.0f) * kSpread;
      const float y = (random.Next() * 2.0f - 1.0f) * kSpread;
      zyn::Instance& object = Add(kFirstObjectId + i, x, y);
      packer::ByteLayout layout;
      const uint32_t at = packer::AppendInteractBlock(layout, ObjectBlock(random));
      blocks.push_back(std::make_unique<::test::PlacedLayout>(layout));
      zyn::CreateInteractComponent(object, blocks.back()->As<const zyn::InteractBlock>(at));
    }
  }
  // This body runs before the members are destroyed, so the manager and array are reset while the
  // layouts and instances still exist.
  ~Scene() {
    zyn::InteractComponentManager::Reset();
    zyn::InteractComponentArray().Reset();
  }
  zyn::Instance& Add(uint32_t id, float x, float y) {
    zyn::Instance& instance = world.Add(id);
    instance.position = {x, y, 0.0f, 1.0f};
    return instance;
  }
};

Scene& GetScene() {
  static Scene scene;
  return scene;
}

/// The reference's pair: an object and one of its profiles.
struct Pair {
  zyn::Instance* owner;
  const zyn::InteractProfile* profile;
  // The low byte of the profile's kind, read as signed: 0xFF would become -1 and sort ahead of 0.
  int32_t kind;
};

// Each pair points at a profile inside a component's block, so the result is valid only while the
// scene's components and layouts live.
std::vector<Pair> ReferencePairs() {
  std::vector<Pair> pairs;
  zyn::InteractComponentStore& array = zyn::InteractComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != zyn::kNoLink; slot = array.NextUsedSlot(slot)) {
    const zyn::InteractComponent& component = *array.FindUnchecked(slot);
    for (uint32_t p = 0; p < component.block->profileCount; ++p) {
      const zyn::InteractProfile& profile = component.block->profiles[p];
      pairs.push_back({component.owner, &profile, static_cast<int8_t>(profile.kind & 0xFF)});
    }
  }
  return pairs;
}

// Ignores height. Squared distances sort in the same order as distances, so no root is needed.
float GroundDistanceSquared(const zyn::Instance& a, const zyn::Instance& b) {
  const float dx = a.position.x - b.position.x;
  const float dy = a.position.y - b.position.y;
  return dx * dx + dy * dy;
}

void BM_SelectInteract(benchmark::State& state) {
  Scene& scene = GetScene();
  zyn::InteractProfileRegistry& registry = *zyn::InteractComponentManager::Registry();
  zyn::InteractCandidatePick pick;
  uint32_t picked = 0;
  for (auto _ : state) {
    const bool chosen = registry.SelectInteract(scene.player, 0, pick);
    benchmark::DoNotOptimize(chosen);
    picked = chosen ? zyn::GetInstance(pick.owner)->uniqueId : 0;
  }
  state.counters["candidates"] = registry.InVolume().Count();
  state.counters["picked_id"] = picked;
}
BENCHMARK(BM_SelectInteract);

void BM_SelectReference(benchmark::State& state) {
  Scene& scene = GetScene();
  const std::vector<Pair> pairs = ReferencePairs();
  std::vector<const Pair*> candidates;
  candidates.reserve(pairs.size());
  uint32_t picked = 0;
  for (auto _ : state) {
    candidates.clear();
    for (const Pair& pair : pairs) {
      if (zyn::IsInInteractRange(*scene.player, *pair.owner, pair.profile, 0) &&
          zyn::PassesVolumeTests(*pair.profile->range, *pair.owner, *scene.player))
        candidates.push_back(&pair);
    }
    // Kind decides before distance: kind 0 at 200 units goes ahead of kind 1 at 10. Two profiles
    // of one object with equal kinds tie and std::sort may put either first, but the picked id is
    // the same.
    std::sort(candidates.begin(), candidates.end(), [&](const Pair* a, const Pair* b) {
      if (a->kind != b->kind) return a->kind < b->kind;
      return GroundDistanceSquared(*a->owner, *scene.player) < GroundDistanceSquared(*b->owner, *scene.player);
    });
    benchmark::DoNotOptimize(candidates.data());
    picked = candidates.empty() ? 0 : candidates.front()->owner->uniqueId;
  }
  state.counters["candidates"] = static_cast<double>(candidates.size());
  state.counters["picked_id"] = picked;
}
BENCHMARK(BM_SelectReference);

void BM_AdvertiseQuery(benchmark::State& state) {
  Scene& scene = GetScene();
  zyn::AdvertiseProfileTable& table = *zyn::InteractComponentManager::AdvertiseTable();
  zyn::Array<const zyn::AdvertiseProfileEntry*> found;
  found.Reserve(zyn::AdvertiseProfileTable::kReserve);
  for (auto _ : state) {
    // Starting each query from an empty array keeps the answers counter to a single query.
    found.SetCount(0);
    benchmark::DoNotOptimize(table.Query(*scene.npc, kAdvertiseKey, found));
  }
  state.counters["answers"] = found.Count();
  state.counters["entries"] = table.Entries().Count();
}
BENCHMARK(BM_AdvertiseQuery);

void BM_AdvertiseReference(benchmark::State& state) {
  Scene& scene = GetScene();
  const zyn::Array<zyn::AdvertiseProfileEntry>& entries = zyn::InteractComponentManager::AdvertiseTable()->Entries();
  std::vector<zyn::AdvertiseProfileEntry> plain(entries.begin(), entries.end());
  std::vector<const zyn::AdvertiseProfileEntry*> found;
  found.reserve(plain.size());
  for (auto _ : state) {
    found.clear();
    for (const zyn::AdvertiseProfileEntry& entry : plain) {
      const zyn::InteractVolume& volume = *entry.profile->volume;
      const float reach = zyn::GetVolumeReach(volume);
      // No key is compared because every advertisement in the scene carries kAdvertiseKey; adding
      // one with another key would call for a test here. The reach is squared to match the
      // distance: with a reach of 150, an object 120 away passes as 14400 against 22500.
      if (GroundDistanceSquared(*entry.advertiser, *scene.npc) <= reach * reach &&
          zyn::PassesVolumeTests(volume, *entry.advertiser, *scene.npc))
        found.push_back(&entry);
    }
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["answers"] = static_cast<double>(found.size());
  state.counters["entries"] = static_cast<double>(plain.size());
}
BENCHMARK(BM_AdvertiseReference);

}  // namespace

BENCHMARK_MAIN();
