// One NPC attacker's sweep frame: SweepMeleeAttack over 300 NPC doubles (the NPC side's walk)
// and 4 players placed at random within 400 units, most outside its window (0 to 150 units,
// -100 to 100 high, 60 degrees either side of its front), every candidate hit again each
// frame (re-hit mode 1, no damage: the sweep only marks). The reference runs the same
// distance, height and angle tests in a plain loop over a flat array of positions; the
// same-work reference adds what the sweep owes (candidates read through their handles, and
// each victim's entries, health component, hit memory and move id). All print the candidates
// they find inside, which must agree.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/AnglesToPoint.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/Player.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeSweep.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "tools/packer/objects/StateControlWriter.h"

namespace {

constexpr uint32_t kNpcs = 300;
constexpr uint32_t kPlayers = 4;
constexpr uint32_t kFirstId = 100;
constexpr float kSpread = 400.0f;
constexpr float kReach = 150.0f;
constexpr float kLow = -100.0f;
constexpr float kHigh = 100.0f;
constexpr float kHalfAngle = 60.0f;
constexpr float kRadiansPerDegree = 0.017453292f;
/// The entries that keep a candidate out of every sweep.
constexpr int16_t kEntryUnsweepable[2] = {548, 550};

struct Lcg {
  uint32_t state = 12345;
  float Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

/// The NPC side of the bench: every instance it lists is an NPC with melee fields.
class BenchNpcs final : public zyn::LeastMeleeNpcs {
 public:
  zyn::NpcMeleeState* MeleeState(zyn::Instance& npc) override {
    auto it = states.find(&npc);
    return it != states.end() ? &it->second : nullptr;
  }
  zyn::StateControl* StateControlOf(zyn::Instance& npc, uint32_t index) override {
    return &npc == attacker && index == 0 ? control : nullptr;
  }
  uint32_t CollectNpcs(zyn::InstanceHandle* out, uint32_t capacity) override {
    const uint32_t n = handles.size() < capacity ? static_cast<uint32_t>(handles.size()) : capacity;
    std::copy_n(handles.data(), n, out);
    return n;
  }

  std::unordered_map<zyn::Instance*, zyn::NpcMeleeState> states;
  /// The census as the NPC layer keeps it: handles, not instances.
  std::vector<zyn::InstanceHandle> handles;
  zyn::Instance* attacker = nullptr;
  zyn::StateControl* control = nullptr;
};

zyn::MeleeAttack SweepAttack() {
  zyn::MeleeAttack a{};
  a.enabled = 1;
  a.sweepEnabled = 1;
  a.sweepWithoutDamage = 1;
  a.rehitMode = 1;
  const float shape[6] = {0.0f, kReach, kLow, kHigh, -kHalfAngle, kHalfAngle};
  for (int i = 0; i < 6; ++i) a.firstShape[i] = shape[i];
  return a;
}

/// The attacker at the origin facing -y, its NPCs and players with health, placed at random.
struct Scene {
  Scene() : useNpcs(zyn::MeleeNpcsSlot(), npcs) {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    packer::StateControlDefinitionSource d;
    d.states = {packer::StateSource{}};
    packer::ByteLayout definitions;
    const uint32_t at = packer::AppendStateControlDefinitions(definitions, {d});
    definitionBytes = std::make_unique<test::LowPlacedLayout>(definitions);
    attacker = &world.Add(1);
    control = std::make_unique<zyn::StateControl>(
        attacker, definitionBytes->As<zyn::StateControlDefinition>(at),
        zyn::StateControlSection{definitionBytes->As<uint8_t>(0), static_cast<uint32_t>(definitionBytes->size())});
    npcs.attacker = attacker;
    npcs.control = control.get();
    attacker->flags |= zyn::Instance::kNpcFlag;
    npcs.states[attacker];
    packer::HealthDataContents contents;
    contents.startingHealth = 100;
    contents.baseMaximum = 100;
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    healthData = std::make_unique<test::LowPlacedLayout>(layout);
    Lcg random;
    for (uint32_t i = 0; i < kNpcs + kPlayers; ++i) {
      const bool player = i >= kNpcs;
      zyn::Instance& c = player ? world.Add(kFirstId + i, &zyn::PlayerMessage, &zyn::PlayerQuery)
                                : world.Add(kFirstId + i);
      c.position = {(random.Next() * 2.0f - 1.0f) * kSpread, (random.Next() * 2.0f - 1.0f) * kSpread,
                    (random.Next() * 2.0f - 1.0f) * 2.0f * kHigh, 0.0f};
      zyn::CreateHealthComponent(c, healthData->As<zyn::HealthData>(0));
      if (player) {
        record.Attach(c);
        zyn::PlayerCreation(&c);
      } else {
        c.flags |= zyn::Instance::kNpcFlag;
        npcs.states[&c];
        npcs.handles.push_back(c.handle);
      }
      positions.push_back(c.position);
      candidates.push_back(&c);
      census.push_back(c.handle);
    }
  }
  ~Scene() {
    zyn::GetPlayerList().Clear();
    control.reset();
    // The health array outlives the instance world: a later scene's instances reuse handles.
    for (zyn::Instance* c : candidates) zyn::RemoveHealthComponent(*c);
  }

  test::InstanceWorld world;
  BenchNpcs npcs;
  zyn::ScopedService<zyn::MeleeNpcs> useNpcs;
  test_player::PlayerRecordBytes record;
  std::unique_ptr<test::LowPlacedLayout> healthData;
  std::unique_ptr<test::LowPlacedLayout> definitionBytes;
  zyn::Instance* attacker = nullptr;
  std::unique_ptr<zyn::StateControl> control;
  std::vector<zyn::Vector3> positions;
  std::vector<zyn::Instance*> candidates;
  /// The NPCs' handles, then the players': the sweep's walk.
  std::vector<zyn::InstanceHandle> census;
};

[[gnu::noinline]] uint32_t SweepFrame(zyn::StateControl* control, const zyn::MeleeAttack* attack) {
  return zyn::SweepMeleeAttack(control, attack, 1.0f);
}

void BM_MeleeSweep(benchmark::State& state) {
  Scene scene;
  const zyn::MeleeAttack attack = SweepAttack();
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = SweepFrame(scene.control.get(), &attack);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["candidates"] = kNpcs + kPlayers;
  state.counters["inside"] = hits;
}
BENCHMARK(BM_MeleeSweep);

// The reference: the same tests over the flat array of positions.
[[gnu::noinline]] uint32_t ReferenceFrame(const std::vector<zyn::Vector3>& positions, const zyn::Vector3& forward) {
  uint32_t inside = 0;
  const float minimum = -kHalfAngle * kRadiansPerDegree;
  const float maximum = kHalfAngle * kRadiansPerDegree;
  const zyn::Vector3 origin = {};
  for (const zyn::Vector3& p : positions) {
    const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (d > kReach || p.z < kLow || p.z > kHigh) continue;
    const float a = zyn::YawDifferenceToPoint(origin, forward, p);
    inside += a >= minimum && a <= maximum ? 1 : 0;
  }
  return inside;
}

void BM_MeleeSweepReference(benchmark::State& state) {
  Scene scene;
  const zyn::Vector3 forward = {0.0f, -1.0f, 0.0f, 0.0f};
  uint32_t inside = 0;
  for (auto _ : state) {
    inside = ReferenceFrame(scene.positions, forward);
    benchmark::DoNotOptimize(inside);
  }
  state.counters["candidates"] = kNpcs + kPlayers;
  state.counters["inside"] = inside;
}
BENCHMARK(BM_MeleeSweepReference);

// The reference doing the sweep's own work: the positions read from the census's instances
// (they move between frames, so no flat copy is kept), and on each candidate inside, what a
// sweep owes a victim: its two unsweepable entries read, its health component found, the
// attacker's hit memory asked, the move id set on it.
[[gnu::noinline]] uint32_t SameWorkFrame(Scene& scene, zyn::NpcMeleeState& memory, const zyn::MeleeAttack& attack,
                                         const zyn::Vector3& forward) {
  uint32_t inside = 0;
  const float minimum = -kHalfAngle * kRadiansPerDegree;
  const float maximum = kHalfAngle * kRadiansPerDegree;
  const zyn::Vector3 origin = {};
  const uint32_t now = zyn::DamageServicesSlot().Get().GameTimeMs();
  for (zyn::InstanceHandle handle : scene.census) {
    zyn::Instance* c = zyn::GetInstance(handle);
    if (c == nullptr) continue;
    const zyn::Vector3& p = c->position;
    const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (d > kReach || p.z < kLow || p.z > kHigh) continue;
    const float a = zyn::YawDifferenceToPoint(origin, forward, p);
    if (a < minimum || a > maximum) continue;
    uint8_t unsweepable[2] = {0, 0};
    zyn::ReadCharacterStateBool(c, kEntryUnsweepable[0], &unsweepable[0], false);
    zyn::ReadCharacterStateBool(c, kEntryUnsweepable[1], &unsweepable[1], false);
    if (unsweepable[0] != 0 || unsweepable[1] != 0 || zyn::FindHealthComponent(c) == nullptr) continue;
    if (!memory.hitMemory.TryRegisterHit(c, attack.rehitMode, true, true, attack.rehitDelay, now)) continue;
    zyn::SetMeleeMoveActiveId(&attack, c, nullptr);
    ++inside;
  }
  return inside;
}

void BM_MeleeSweepSameWorkReference(benchmark::State& state) {
  Scene scene;
  const zyn::MeleeAttack attack = SweepAttack();
  zyn::NpcMeleeState& memory = scene.npcs.states[scene.attacker];
  const zyn::Vector3 forward = {0.0f, -1.0f, 0.0f, 0.0f};
  uint32_t inside = 0;
  for (auto _ : state) {
    inside = SameWorkFrame(scene, memory, attack, forward);
    benchmark::DoNotOptimize(inside);
  }
  state.counters["candidates"] = kNpcs + kPlayers;
  state.counters["inside"] = inside;
}
BENCHMARK(BM_MeleeSweepSameWorkReference);

}  // namespace

BENCHMARK_MAIN();
