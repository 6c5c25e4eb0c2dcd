// Fuzzed placement data of NPC population as it meets it: the input is a byte choosing the
// record, a 32-bit word (the record's offset in the section, and counts for the runs), then
// the section; a word with its top bit set becomes an address in (or a little past) the
// section's low block, as its relocations would make it. The record is
//   0: a spawn list, spawned at a markup (once, and again and again up to a count) and in a
//      region;
//   1: a generator's settings, whose generator then steps, spawns, makes room and counts;
//   2: corpse group settings, whose groups take corpses, rate and trim them;
//   3: a spawn manager's record (1031), whose manager then steps, spawns, culls and spawns
//      its list at a markup and in its region;
//   4: a hunting ground's record (1047) with its species, whose manager then steps through
//      its tiers, spawns for a player, takes, threatens and releases;
//   5: a generator's saved record (the rest of the section), which a generator takes back,
//      steps while its children come back, and saves again.
// Each is checked first; births make plain instances of two resident objects, so nothing
// walks past the record, its lists, its species or its placements.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "fuzz/LowBlock.h"
#include "fuzz/npc/NpcFuzzWorld.h"
#include "game/npc/population/CorpseManager.h"
#include "game/npc/population/GeneratorPlacement.h"
#include "game/npc/population/GeneratorSave.h"
#include "game/npc/population/HuntManager.h"
#include "game/npc/population/HuntPlacement.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/npc/population/PopulationShell.h"
#include "game/npc/population/SpawnBirths.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnListSpawns.h"
#include "game/npc/population/SpawnManager.h"
#include "game/npc/population/SpawnManagerPlacement.h"
#include "game/player/records/PlayerList.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"
#include "tests/support/SettableShell.h"

namespace {

constexpr size_t kHeader = 1 + sizeof(uint32_t);
constexpr size_t kMaxSection = 1 << 12;
constexpr uint32_t kMostBirths = 48;
constexpr int32_t kMostRepeatCount = 40;
constexpr uint32_t kGeneratorSteps = 24;
constexpr uint32_t kMostGroups = 4;
constexpr uint32_t kCorpseSteps = 40;
constexpr uint32_t kStepMs = 700;
constexpr uint32_t kManagerSteps = 24;
constexpr uint32_t kHuntSteps = 32;
constexpr uint32_t kRecordKinds = 6;

// Births of plain instances, at most kMostBirths an input.
class PlainBirths final : public SpawnBirths {
 public:
  zyn::Instance* Birth(const zyn::ObjectData&, uint16_t, const zyn::Vector3& position, const zyn::Euler&,
                       const void* placement, bool) override {
    // A placement the check took is read as its first word.
    if (placement != nullptr) {
      uint32_t word;
      std::memcpy(&word, placement, sizeof word);
      placementWords += word & 1u;
    }
    if (births >= kMostBirths) return nullptr;
    zyn::Instance* instance = zyn::AllocateInstance();
    if (instance == nullptr) return nullptr;
    ++births;
    zyn::CreateObjectComponent(*instance);
    instance->position = position;
    return instance;
  }
  void Activate(zyn::Instance&, int32_t, int32_t) override {}
  uint32_t births = 0;
  uint32_t placementWords = 0;
};

// A shell whose region counters, frame length and cull distance come from the input's
// word; it holds no load request (the object list is not there to load from).
class WordShell final : public PopulationShell {
 public:
  explicit WordShell(uint32_t word) : word_(word) {}
  int64_t SecondHeapFreeBytes() override { return (word_ & 0x100u) != 0 ? 0 : INT64_MAX; }
  uint32_t FrameLengthMicros() override { return (word_ >> 8) & 0xFFFFu; }
  float CullDistance(const zyn::Instance&) override { return static_cast<float>(word_ >> 20) - 100.0f; }
  RegionCounter RegionCounterOf(const zyn::Instance&, int32_t kind) override {
    return {static_cast<float>((word_ >> (kind * 3)) & 7u) / 4.0f, ((word_ >> (kind + 16)) & 1u) != 0};
  }
  void HeardSpawned(zyn::Instance&, zyn::Instance&) override {}
  void HeardDropped(zyn::Instance&, zyn::Instance*) override {}
  bool RequestObject(uint32_t) override { return false; }
  void ReleaseObject(uint32_t) override {}

 private:
  uint32_t word_;
};

void RunSpawnList(const uint8_t* at, const uint8_t* section, size_t size, uint32_t word) {
  const char* why = nullptr;
  const SpawnList* list = AsCheckedSpawnList(at, section, size, &why);
  if (list == nullptr) return;
  SpawnMarkup markup = {};
  zyn::InstanceHandle handles[8] = {};
  SpawnedHandles out = {handles, 8};
  SpawnListAtMarkup(markup, *list, 0, -1, &out, 0, true, 0, 0);
  SpawnListAtMarkup(markup, *list, 0, static_cast<int32_t>(word >> 16) % kMostRepeatCount, &out, 0, false, 0, 0);
  SpawnListInRegion({}, *list, 0, SpawnProximity{}, 4, &out, 0, false, 0, 0);
}

void RunGenerator(const uint8_t* at, const uint8_t* section, size_t size, uint32_t word, zyn::Instance& owner,
                  ::test::SettableShell& clock) {
  const char* why = nullptr;
  const GeneratorPlacement* placement = AsCheckedGeneratorPlacement(at, section, size, &why);
  if (placement == nullptr) return;
  NpcGenerator generator(owner);
  generator.ReadSettings(placement, 10.0f);
  for (uint32_t step = 0; step < kGeneratorSteps; ++step) {
    clock.now += kStepMs;
    generator.Update();
    if ((word >> (step % 32)) & 1u) generator.Spawn(static_cast<int32_t>(step % 3), -1, -1, nullptr, false, 0, 0);
    if (step % 7 == 3) generator.MakeRoom(static_cast<int32_t>(step % 4));
    generator.CountAlive();
  }
  generator.DespawnAll();
  generator.Reset(true);
}

void RunCorpses(const uint8_t* at, const uint8_t* section, size_t size, uint32_t word, ::test::SettableShell& clock) {
  const uint32_t count = 1 + (word >> 24) % kMostGroups;
  const char* why = nullptr;
  const CorpseGroupSettings* settings = AsCheckedCorpseGroupSettings(at, count, section, size, &why);
  if (settings == nullptr) return;
  CorpseManager& manager = CorpseManager::Get();
  manager.Initialise(settings, count);
  for (uint32_t step = 0; step < kCorpseSteps; ++step) {
    clock.now += kStepMs;
    if (zyn::Instance* corpse = zyn::AllocateInstance()) {
      zyn::CreateObjectComponent(*corpse);
      manager.AddCorpse(corpse, settings[step % count].groupKey, false);
    }
    manager.Update();
    if (step % 5 == 2) manager.SetRecordFlags(manager.FindRecordByInstanceId(step), static_cast<int32_t>(word % 40) - 2, 3);
  }
  manager.ClearAll();
  manager.Shutdown();
}

void RunManagerSteps(const SpawnManagerPlacement* placement, uint32_t word, zyn::Instance& owner,
                     ::test::SettableShell& clock) {
  SpawnManager manager(owner);
  manager.ReadPlacement(placement);
  if (manager.maxSpawned > static_cast<int32_t>(kMostBirths)) manager.SetMaximum(static_cast<int32_t>(kMostBirths));
  for (uint32_t step = 0; step < kManagerSteps; ++step) {
    clock.now += kStepMs;
    manager.Update();
    if ((word >> (step % 32)) & 1u) manager.Spawn(static_cast<int32_t>(step % 3), (step & 1u) != 0);
    if (step % 5 == 1) manager.Cull();
  }
  if (manager.spawnList != nullptr) {
    manager.SpawnListInRegion(owner.position, *manager.spawnList, 0);
    SpawnMarkup markup = {};
    manager.SpawnListAt(markup, *manager.spawnList, 0);
  }
  manager.DespawnSpawned(static_cast<int32_t>(word % 7) - 1);
  manager.CountSpawnedOfFamily(word & 0x3F);
  manager.DespawnAll();
}

void RunSpawnManager(const uint8_t* at, const uint8_t* section, size_t size, uint32_t word, zyn::Instance& owner,
                     zyn::Instance& player, ::test::SettableShell& clock) {
  const char* why = nullptr;
  const SpawnManagerPlacement* placement = AsCheckedSpawnManagerPlacement(at, section, size, &why);
  if (placement == nullptr) return;
  zyn::GetPlayerList().CreatePlayer(player);  // the origin without a spawner instance
  RunManagerSteps(placement, word, owner, clock);
  zyn::GetPlayerList().Clear();
}

void RunHunt(const uint8_t* at, const uint8_t* section, size_t size, uint32_t word, zyn::Instance& owner,
             zyn::Instance& player, ::test::SettableShell& clock) {
  const char* why = nullptr;
  const HuntPlacement* placement = AsCheckedHuntPlacement(at, section, size, &why);
  if (placement == nullptr) return;
  zyn::GetPlayerList().CreatePlayer(player);
  {
    HuntManager hunt(owner);
    hunt.ReadPlacement(placement);
    hunt.SetActive(true);
    for (uint32_t step = 0; step < kHuntSteps; ++step) {
      clock.now += kStepMs * 10;
      hunt.Update();
      if (step % 9 == 4) hunt.UpdateTier();
      if (step % 11 == 6 && hunt.liveCount > 0) hunt.Take("", (step & 1u) != 0);
    }
    int32_t alive = 0;
    hunt.CountAlive("", &alive);
    hunt.Threaten(1.0f, (word & 1u) != 0, false);
    hunt.Threaten(0.0f, false, (word & 2u) != 0);
  }
  zyn::GetPlayerList().Clear();
}

void RunGeneratorRestore(const uint8_t* at, const uint8_t* section, size_t size, zyn::Instance& owner,
                         zyn::Instance& other, ::test::SettableShell& clock) {
  NpcGenerator generator(owner);
  generator.ReadSettings(nullptr, 10.0f);
  RestoreGeneratorSaveRecord(generator, at, static_cast<uint32_t>(section + size - at));
  for (uint32_t step = 0; step < kGeneratorSteps; ++step) {
    clock.now += kStepMs;
    generator.Update();
    if (step == kGeneratorSteps / 2) generator.RestoreChild(other);
  }
  uint8_t saved[kMostGeneratorSaveBytes];
  const uint32_t bytes = WriteGeneratorSaveRecord(generator, saved, sizeof saved);
  NpcGenerator again(owner);
  RestoreGeneratorSaveRecord(again, saved, bytes);
  again.Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader || size - kHeader > kMaxSection) return 0;
  const uint8_t record = data[0];
  uint32_t word;
  std::memcpy(&word, data + 1, sizeof word);
  const size_t sectionSize = size - kHeader;
  fuzz::LowBlock section(data + kHeader, sectionSize);
  section.RelocateMarkedWords(sectionSize);
  static ::test::ResidentObject sentry{::test::ObjectOf(64)};
  static ::test::ResidentObject deer{::test::ObjectOf(65)};
  const NpcFuzzPair pair = StartNpcFuzzWorld();
  if (pair.owner == nullptr) return 0;
  PlainBirths births;
  zyn::ScopedService<SpawnBirths> use(SpawnBirthsSlot(), births);
  ::test::SettableShell clock{1000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock(zyn::ShellNeighbourSlot(), clock);
  WordShell shell(word);
  zyn::ScopedService<PopulationShell> useShell(PopulationShellSlot(), shell);
  const uint8_t* at = section.get() + (word & 0xFFFF) % (sectionSize + 1);
  switch (record % kRecordKinds) {
    case 0: RunSpawnList(at, section.get(), sectionSize, word); break;
    case 1: RunGenerator(at, section.get(), sectionSize, word, *pair.owner, clock); break;
    case 2: RunCorpses(at, section.get(), sectionSize, word, clock); break;
    case 3: RunSpawnManager(at, section.get(), sectionSize, word, *pair.owner, *pair.other, clock); break;
    case 4: RunHunt(at, section.get(), sectionSize, word, *pair.owner, *pair.other, clock); break;
    default: RunGeneratorRestore(at, section.get(), sectionSize, *pair.owner, *pair.other, clock); break;
  }
  return 0;
}
