// The battle conductor pacing a large fight: 100 NPCs and 16 squads over 8 targets for 10,000
// frames. Each frame every squad asks to engage (joining or asking to be active) and some try
// to activate, every NPC asks for an attack channel in one of the three modes (take-overs
// allowed for half of them), granted ones start cooldowns with linked channels and global
// durations or give their channel back, and every 250 frames one squad and one NPC are removed
// and replaced, leaving stale claimants and holders. The reference runs the same script over
// growable arrays with linear searches. Both print grants, refusals and the active claimants
// per frame, which must be equal.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/battle_conductor/ReferenceConductor.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/BattleConductor.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"
#include "tools/packer/ConductorSettingsWriter.h"

namespace conductor_bench {
namespace {

constexpr uint32_t kNpcs = 100;
constexpr uint32_t kSquads = 16;
constexpr uint32_t kTargets = 8;
constexpr uint32_t kFrames = 10000;
constexpr uint32_t kFrameMs = 33;
constexpr uint32_t kReplaceEvery = 250;
constexpr uint32_t kChannelsUsed = 6;
constexpr int32_t kMaxActive = 2;
constexpr float kTimeout = 8.0f;

// Melee (0, 1), ranged (2, shared) and toss (3) with links, a refused channel (4) and a plain one (5).
std::vector<ReferenceDef> Definitions() {
  return {{0, 0, 1.0f, 0.3f, {1}}, {1, 0, 2.0f, 0.0f, {0}}, {2, 2, 0.5f, 0.0f, {}},
          {3, 0, 4.0f, 1.0f, {2, 30}}, {4, 1, 0.0f, 0.0f, {}}, {5, 0, 0.7f, 0.2f, {}}};
}

std::vector<uint32_t> PackedSettings() {
  packer::ConductorSettingsSource source;
  source.maxActive = kMaxActive;
  source.engagementTimeout = kTimeout;
  for (const ReferenceDef& def : Definitions())
    source.channels.push_back({def.key, def.flags, def.duration, def.globalDuration, def.linked});
  const std::vector<uint8_t> bytes = packer::WriteConductorSettings(source);
  std::vector<uint32_t> words((bytes.size() + 3) / 4 + 1);
  std::memcpy(words.data() + 1, bytes.data(), bytes.size());
  words[0] = static_cast<uint32_t>(bytes.size());
  return words;
}

struct Counters {
  uint64_t grants = 0;
  uint64_t refusals = 0;
  uint64_t activeSum = 0;
  void Note(bool granted) { ++(granted ? grants : refusals); }
};

/// Where everyone stands: targets near the middle, squads and NPCs on rings around them.
zyn::Vector3 PlaceOf(uint32_t slot) {
  const float angle = static_cast<float>(slot) * 0.61803f * 6.2831853f;
  const float radius = slot < kTargets ? 200.0f : 300.0f + static_cast<float>(slot % 7) * 60.0f;
  return {radius * std::cos(angle), radius * std::sin(angle), 0.0f, 0.0f};
}

/// The fight's script, on either conductor: `Side` answers the five calls for slot numbers
/// (targets 0..7, squads 8..23, NPCs 24..123) and replaces a slot by a new one.
template <class Side>
Counters RunFight(Side& side) {
  Counters counters;
  for (uint32_t f = 0; f < kFrames; ++f) {
    side.SetNow(1000 + f * kFrameMs);
    for (uint32_t s = 0; s < kSquads; ++s) {
      const uint32_t squad = kTargets + s, target = (s + f / 200) % kTargets;
      counters.Note(side.Engage(squad, target, (s + f) % 3 != 0));
      if (f % 4 == s % 4) counters.Note(side.Activate(squad, target));
    }
    for (uint32_t n = 0; n < kNpcs; ++n) {
      const uint32_t npc = kTargets + kSquads + n, target = (n + f / 150) % kTargets;
      const int32_t channel = static_cast<int32_t>((n * 7 + f) % kChannelsUsed);
      const int32_t mode = static_cast<int32_t>((n + f) % 3);
      const float cooldown = (n + f) % 5 == 0 ? 0.8f : -1.0f;
      const bool granted = side.Attack(npc, target, channel, mode, n % 2 == 0, cooldown);
      counters.Note(granted);
      if (granted && mode == 1 && (f + n) % 7 == 0) side.Release(npc, target, channel);
      if (granted && (f + n) % 11 == 0) side.Cooldowns(target, channel);
    }
    if (f % kReplaceEvery == kReplaceEvery - 1) {
      side.Replace(kTargets + (f / kReplaceEvery) % kSquads);
      side.Replace(kTargets + kSquads + (f / kReplaceEvery) % kNpcs);
    }
    counters.activeSum += side.ActiveClaimants();
  }
  return counters;
}

constexpr uint32_t kSlots = kTargets + kSquads + kNpcs;

/// The battle conductor over live instances.
class ConductorSide {
 public:
  explicit ConductorSide(const std::vector<uint32_t>& settings) {
    conductor_.Reset();
    conductor_.SetSettings(settings.data() + 1, settings[0]);
    for (uint32_t slot = 0; slot < kSlots; ++slot) slots_.push_back(Make(slot));
  }
  ~ConductorSide() { conductor_.Reset(); }
  void SetNow(uint32_t now) { shell_.now = now; }
  bool Engage(uint32_t claimant, uint32_t object, bool join) {
    return conductor_.RequestEngagement(slots_[claimant], slots_[object], join);
  }
  bool Activate(uint32_t claimant, uint32_t object) { return conductor_.TryActivateOn(slots_[claimant], slots_[object]); }
  bool Attack(uint32_t attacker, uint32_t target, int32_t channel, int32_t mode, bool takeOver, float cooldown) {
    return conductor_.RequestAttackChannel(slots_[attacker], slots_[target], channel, static_cast<AttackChannelMode>(mode),
                                           takeOver, cooldown);
  }
  void Release(uint32_t holder, uint32_t object, int32_t channel) {
    conductor_.ReleaseChannel(slots_[holder], slots_[object], channel);
  }
  void Cooldowns(uint32_t object, int32_t channel) { conductor_.SetCooldowns(slots_[object], channel, -1.0f, -1.0f, false, false); }
  void Replace(uint32_t slot) {
    zyn::ObjectComponentTable().Remove(zyn::GetObjectComponent(slots_[slot]));
    zyn::FreeInstanceSlot(slots_[slot]->handle.slotIndex);
    slots_[slot] = Make(slot);
  }
  uint32_t ActiveClaimants() const {
    uint32_t active = 0;
    for (uint32_t r = 0; r < conductor_.RecordCount(); ++r) {
      const EngagementRecord& record = conductor_.RecordAt(r);
      for (uint32_t i = 0; i < record.claimantCount; ++i)
        active += (record.claimants[i].flags & EngagementClaimant::kWaiting) != 0 ? 0 : 1;
    }
    return active;
  }

 private:
  zyn::Instance* Make(uint32_t slot) {
    zyn::Instance& instance = instances_.Add(++nextId_);
    instance.position = PlaceOf(slot);
    return &instance;
  }
  ::test::SettableShell shell_{0};
  zyn::ScopedService<zyn::ShellNeighbour> useClock_{zyn::ShellNeighbourSlot(), shell_};
  ::test::InstanceWorld instances_;
  BattleConductor& conductor_ = BattleConductor::Get();
  std::vector<zyn::Instance*> slots_;
  uint32_t nextId_ = 0;
};

/// The reference over ids.
class ReferenceSide {
 public:
  ReferenceSide() : conductor_(world_, Definitions(), kMaxActive, kTimeout) {
    world_.alive.push_back(false);  // id 0 is none
    world_.positions.push_back({});
    for (uint32_t slot = 0; slot < kSlots; ++slot) ids_.push_back(Make(slot));
  }
  void SetNow(uint32_t now) { now_ = now; }
  bool Engage(uint32_t claimant, uint32_t object, bool join) {
    return conductor_.RequestEngagement(ids_[claimant], ids_[object], join, now_);
  }
  bool Activate(uint32_t claimant, uint32_t object) { return conductor_.TryActivateOn(ids_[claimant], ids_[object], now_); }
  bool Attack(uint32_t attacker, uint32_t target, int32_t channel, int32_t mode, bool takeOver, float cooldown) {
    return conductor_.RequestAttackChannel(ids_[attacker], ids_[target], channel, mode, takeOver, cooldown, now_);
  }
  void Release(uint32_t holder, uint32_t object, int32_t channel) {
    conductor_.ReleaseChannel(ids_[holder], ids_[object], channel, now_);
  }
  void Cooldowns(uint32_t object, int32_t channel) {
    conductor_.SetCooldowns(ids_[object], channel, -1.0f, -1.0f, false, false, now_);
  }
  void Replace(uint32_t slot) {
    world_.alive[ids_[slot]] = false;
    ids_[slot] = Make(slot);
  }
  uint32_t ActiveClaimants() const { return conductor_.ActiveClaimants(); }

 private:
  uint32_t Make(uint32_t slot) {
    world_.alive.push_back(true);
    world_.positions.push_back(PlaceOf(slot));
    return static_cast<uint32_t>(world_.alive.size() - 1);
  }
  ReferenceWorld world_;
  ReferenceConductor conductor_;
  std::vector<uint32_t> ids_;
  uint32_t now_ = 0;
};

void Report(benchmark::State& state, const Counters& counters) {
  state.counters["grants"] = static_cast<double>(counters.grants);
  state.counters["refusals"] = static_cast<double>(counters.refusals);
  state.counters["active_per_frame"] = static_cast<double>(counters.activeSum) / kFrames;
}

void BM_BattleConductorFight(benchmark::State& state) {
  const std::vector<uint32_t> settings = PackedSettings();
  Counters counters;
  for (auto _ : state) {
    ConductorSide side(settings);
    counters = RunFight(side);
    benchmark::DoNotOptimize(counters);
  }
  Report(state, counters);
}
BENCHMARK(BM_BattleConductorFight)->Unit(benchmark::kMillisecond);

void BM_PlainReferenceFight(benchmark::State& state) {
  Counters counters;
  for (auto _ : state) {
    ReferenceSide side;
    counters = RunFight(side);
    benchmark::DoNotOptimize(counters);
  }
  Report(state, counters);
}
BENCHMARK(BM_PlainReferenceFight)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace conductor_bench
BENCHMARK_MAIN();
