// Fuzzed battle conductor settings: the input is laid over the packer's sample settings (two
// active claimants, linked channels, groups with subgroups that list each other, tokens), so
// it can change any count, offset, key, flag or duration. The block is checked and, when the
// conductor takes it, six instances (one of them replaced now and then, leaving stale
// claimants and holders) make engagement requests, attack-channel requests in every mode with
// keys inside and outside the channels, cooldowns, releases, group tests, tokens, assault slots
// and link-traversal choices, driven by a generator seeded from the input, as the clock runs.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/navigation/LinkTraversal.h"
#include "game/npc/BattleConductor.h"
#include "tests/support/SettableShell.h"
#include "tools/packer/ConductorSettingsWriter.h"

namespace {

// More engagement targets, claimants and channel holders are drawn from these than the sample's
// two active claimants allow, so limits are reached.
constexpr uint32_t kInstances = 6;
constexpr uint32_t kSteps = 96;
constexpr size_t kMaxInput = 1 << 12;

// The groups are cyclic on purpose: -1 lists -2, which lists -1 again, and -3 lists itself, so a
// group test has to end on such lists. Channel 2 links key 3, which has no channel of its own.
std::vector<uint8_t> SampleSettings() {
  packer::ConductorSettingsSource source;
  source.maxActive = 2;
  source.baseAssaultLimit = 2;
  source.assaultBonusEasy = 1;
  source.readmissionDelay = 0.5f;
  source.tokenCount = 3;
  source.tokenInterval = 1.0f;
  source.channels.push_back({0, 0, 1.0f, 0.3f, {1, 2}});
  source.channels.push_back({1, 2, 0.5f, 0.0f, {0}});
  source.channels.push_back({2, 1, 2.0f, 1.0f, {16, 3}});
  source.channels.push_back({16, 0, 0.2f, 0.0f, {}});
  source.groups.push_back({-1, {10, -2}});
  source.groups.push_back({-2, {-1, 7, -3}});
  source.groups.push_back({-3, {-3, 4}});
  source.traversalEnabled = true;
  source.climbDegrees = 30.0f;
  source.dropDegrees = -30.0f;
  return packer::WriteConductorSettings(source);
}

struct Draws {
  uint32_t state;
  uint32_t Next() {
    // The low eight bits of such a generator repeat after short cycles, so they are dropped; draws
    // are therefore below 2^24.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  // n must not be zero.
  uint32_t Below(uint32_t n) { return Next() % n; }
  float Seconds() {
    static constexpr float kOdd[] = {-1.0f, 0.0f, 0.25f, 3.0f, 1e30f, -1e30f};
    return kOdd[Below(sizeof kOdd / sizeof kOdd[0])];
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> bytes = SampleSettings();
  // A short input replaces only the front of the sample and leaves its tail valid; a longer one
  // grows the block past the sample.
  if (bytes.size() < size) bytes.resize(size);
  if (size != 0) std::memcpy(bytes.data(), data, size);
  // Word-aligned like design data.
  std::vector<uint32_t> block((bytes.size() + 3) / 4);
  // The word count rounds up, so 10 bytes take 3 words with two zero bytes at the end, while the
  // conductor is still told 10.
  std::memcpy(block.data(), bytes.data(), bytes.size());

  zyn::InitInstanceArray();
  zyn::ConstructInstanceComponentTables();
  ::test::SettableShell shell{1000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), shell};
  BattleConductor& conductor = BattleConductor::Get();
  // The conductor is shared by all runs in the process, so state from the previous input must go
  // before this one starts.
  conductor.Reset();
  conductor.SetSettings(block.data(), static_cast<uint32_t>(bytes.size()));
  const bool accepted = CheckConductorSettings(block.data(), static_cast<uint32_t>(bytes.size()), nullptr);
  // The conductor must hold settings exactly when the check, run here on its own, accepts the same
  // bytes.
  if (accepted != (conductor.Settings() != nullptr)) __builtin_trap();

  zyn::Instance* instances[kInstances] = {};
  uint32_t nextId = 1;
  // Each instance gets a fresh id, so a replacement never shares one with the instance it follows,
  // even in the same array slot. When allocation fails the entry stays null, and the steps then
  // pass null.
  const auto make = [&](uint32_t i) {
    zyn::Instance* instance = zyn::AllocateInstance();
    if (instance == nullptr) return;
    instance->uniqueId = nextId++;
    instance->position = {static_cast<float>(i) * 90.0f, 0.0f, static_cast<float>(i % 2) * 40.0f, 0.0f};
    zyn::CreateObjectComponent(*instance);
    instances[i] = instance;
  };
  for (uint32_t i = 0; i < kInstances; ++i) make(i);

  uint32_t seed = 2166136261u;
  // Every input byte goes into the seed, so the same input repeats the same steps.
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  Draws draws{seed};
  // Two calls may return the same instance, so one can be asked to engage or claim against itself.
  const auto any = [&] { return instances[draws.Below(kInstances)]; };
  // Keys run from -3 to 20, which takes in the sample's channels 0, 1, 2 and 16 and many keys
  // without one.
  const auto key = [&] { return static_cast<int32_t>(draws.Below(24)) - 3; };
  // The steps run for rejected settings too, so the calls are also made on a conductor that holds
  // none.
  for (uint32_t step = 0; step < kSteps; ++step) {
    shell.now += draws.Below(700);
    switch (draws.Below(14)) {
      case 0: conductor.RequestEngagement(any(), any(), draws.Below(2) == 0); break;
      case 1: conductor.TryActivate(any(), static_cast<int32_t>(draws.Below(10)) - 1); break;
      case 2:
        conductor.RequestAttackChannel(any(), any(), key(), static_cast<AttackChannelMode>(draws.Below(3)),
                                       draws.Below(2) == 0, draws.Seconds());
        break;
      case 3:
        conductor.SetCooldowns(draws.Below(4) == 0 ? nullptr : any(), key(), draws.Seconds(), draws.Seconds(),
                               draws.Below(2) == 0, draws.Below(2) == 0);
        break;
      case 4: conductor.SetCooldownsShared(any(), key(), draws.Seconds(), draws.Seconds(), draws.Below(2) == 0); break;
      case 5: conductor.ReleaseChannel(any(), any(), key()); break;
      case 6: conductor.ReleaseInstance(any(), draws.Below(2) == 0 ? nullptr : any(), key()); break;
      case 7:
        // The second argument runs from 0 to -5: the sample's groups -1 to -3, and numbers that
        // name no group.
        conductor.IsInGroup(static_cast<int32_t>(draws.Below(24)) - 4, -static_cast<int32_t>(draws.Below(6)));
        break;
      case 8: conductor.TryTakeToken(); break;
      case 9:
        if (draws.Below(2) == 0) conductor.TryAddAssaulter(any());
        else conductor.RemoveAssaulter(any());
        break;
      case 10: {
        uint32_t count = 0;
        conductor.GetClaimants(any(), &count);
        conductor.CountWaiting(any());
        conductor.HasClaimantRoom(any());
        conductor.RefreshClaimant(any(), any());
        break;
      }
      case 11: {
        const uint32_t i = draws.Below(kInstances);
        if (instances[i] != nullptr) {
          // The component is looked up through the instance, so it is removed before the slot is
          // freed. The conductor is not told, which leaves it with claims by an instance that is
          // gone.
          zyn::ObjectComponentTable().Remove(zyn::GetObjectComponent(instances[i]));
          zyn::FreeInstanceSlot(instances[i]->handle.slotIndex);
          instances[i] = nullptr;
        }
        make(i);
        break;
      }
      case 12: {
        conductor.GetSettingsSubBlock();
        conductor.GetCrowdRadius();
        conductor.AlarmSeconds();
        zyn::LinkTraversalChoice choice;
        const ConductorSettingsBlock* settings = conductor.Settings();
        // The third coordinate runs from -200 to 199 against 100 along the first, so links slope
        // both ways, from flat to steep. Rejected settings give a null block here.
        zyn::SelectLinkTraversal(settings != nullptr ? &settings->linkTraversal : nullptr, &choice, {0, 0, 0, 0},
                                 {100, 0, static_cast<float>(draws.Below(400)) - 200.0f, 0});
        break;
      }
      default: conductor.FindRecord(any()); break;
    }
  }
  // The conductor outlives this call but the block and instances do not, so it is reset while they
  // still exist.
  conductor.Reset();
  zyn::FreeAllInstances();
  return 0;
}
