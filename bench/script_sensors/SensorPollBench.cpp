// One frame of the script sensors: 100 sensors (34 player, 33 NPC, 33 sight) over 3000
// scripted instances on a grid, four of them players and all of them NPCs to the NPC
// sensors; few instances lie in range, and sight lines meet nothing. Beside it, the same
// squared-distance tests over a plain array of positions. Compare BM_SensorPolls with
// BM_PlainDistanceTests; both count the targets inside their sensors at the end ("inside").

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/symbols/Symbol.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/npc/senses/NpcSensorTargets.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/scripts/sensors/CharacterSensors.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/sensors/InstanceSensors.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tools/packer/script/ScriptAssembler.h"

namespace {

using namespace zyn;

// Builds one scripted world on first use, keeps it for the rest of the process and times sensor
// polls over it. The constructor lays out the instances, makes the players and the NPC table from
// them, then creates the sensors and records their centres. The polls work on the engine's global
// lists, so World() must have run before them. The plain loop reads only the recorded centres and
// the instances' positions, and needs the player sensors to be the first ones made.
constexpr uint32_t kInstances = 3000;
constexpr uint32_t kGridSide = 60;
constexpr float kGridSpacing = 10.0f;
constexpr uint32_t kPlayers = 4;
constexpr uint32_t kPlayerSensors = 34;
constexpr uint32_t kNpcSensors = 33;
constexpr uint32_t kSightSensors = 33;
// The range lies between one grid step and a diagonal one: 10 * 10 = 100 is within 144, but 100 +
// 100 = 200 is not. Around an inner instance it takes in that instance and its four neighbours.
constexpr float kSensorRange = 12.0f;
constexpr float kFrameSeconds = 1.0f / 30;

constexpr const char* kTypes = R"(
type corebase 7991
  package core "code/game/script/core/core"
end
type gamebase 7992
  package game "code/game/script/game/game"
  base 7991
end
type instance 7993
  package game "code/game/script/game/game"
  base 7992
end
)";

// Fills the grid row by row: instance 87 is column 27 of row 1, so (270, 10, 0). The 3000
// instances make 50 full rows.
Vector3 GridPosition(uint32_t i) {
  return {static_cast<float>(i % kGridSide) * kGridSpacing, static_cast<float>(i / kGridSide) * kGridSpacing, 0, 0};
}

// Compares names by content and gives the first match. A name that no row has gives 0, which is
// also the first row's index.
uint32_t RowOf(const char* className) {
  const auto rows = NativeTypeRows();
  for (uint32_t row = 0; row < rows.size(); ++row)
    if (std::string(rows[row].className) == className) return row;
  return 0;
}

// Holds the instances without owning them. An index must be below Count(), as InstanceAt doesn't
// check it.
class EveryInstanceAnNpc final : public NpcSensorTargets {
 public:
  uint32_t Count() override { return static_cast<uint32_t>(npcs.size()); }
  Instance* InstanceAt(uint32_t index) override { return npcs[index]; }
  std::vector<Instance*> npcs;
};

// The scripted world, the players, the NPC table and the sensors, made once.
class SensorWorld {
 public:
  // The engine's tables are set up before the first instance, and the script types before the
  // first script object. The sensors come last, since AddSensor takes its centre from the filled
  // instances vector.
  SensorWorld() {
    InitInstanceArray();
    ConstructInstanceComponentTables();
    InstallGameNatives();
    RegisterNativeScriptTypes();
    types_ = new test::LoadedScriptTypes(Assemble());
    ScriptType* instanceType = types_->Find(7993);
    for (uint32_t i = 0; i < kInstances; ++i) {
      Instance* instance = AllocateInstance();
      // Ids begin at 1 and are set before InsertUniqueId; the sensors' anchors name their centres
      // by this id.
      instance->uniqueId = i + 1;
      instance->position = GridPosition(i);
      InsertUniqueId(*instance);
      instances.push_back(instance);
      ScriptComponent* script = AddScriptComponent(instance->handle.slotIndex, instance->handle.uniqueId);
      if (script != nullptr && instanceType != nullptr) script->object.Assign(instanceType->CreateObject());
      npcs_.npcs.push_back(instance);
    }
    // Instances 0, 7, 14 and 21, all in the first row. BM_PlainDistanceTests repeats the step of 7
    // to test the same four places.
    for (uint32_t p = 0; p < kPlayers; ++p) GetPlayerList().Append(new Player(instances[p * 7]));
    NpcSensorTargetsSlot().Install(npcs_);
    for (uint32_t s = 0; s < kPlayerSensors; ++s) AddSensor(players_, s);
    for (uint32_t s = 0; s < kNpcSensors; ++s) AddSensor(npcSensors_, kPlayerSensors + s);
    for (uint32_t s = 0; s < kSightSensors; ++s) AddSensor(sights_, kPlayerSensors + kNpcSensors + s);
  }
  bool Ready() const { return types_->Find(7993) != nullptr; }
  /// Targets inside, summed over the sensors.
  uint32_t InsideCount() const {
    uint32_t inside = 0;
    for (const CharacterSensorInst* sensor : characterSensors_) inside += static_cast<uint32_t>(sensor->inside.size());
    for (const GameInstanceSensor* sensor : sightSensors_) inside += sensor->InsideCount();
    return inside;
  }
  /// The sensors' centres, in the order made.
  std::vector<Vector3> centres;
  std::vector<Instance*> instances;

 private:
  std::vector<packer::SectionFileSection> Assemble() {
    std::vector<packer::SectionFileSection> sections;
    std::string error;
    // Gives the assembler an id for each name it asks about. The symbol goes into held_, so it
    // lives as long as the world whose types use the id.
    packer::ScriptSymbols symbols = [this](const std::string& name, uint16_t* id) {
      Symbol symbol;
      Symbol::FromName(symbol, name.c_str(), true);
      held_.push_back(symbol);
      *id = symbol.Id();
      return true;
    };
    // A failure is only printed here; if type 7993 then can't be found, Ready() is false and
    // BM_SensorPolls reports an error.
    if (!packer::AssembleScript(kTypes, "bench", symbols, &sections, &error)) fprintf(stderr, "%s\n", error.c_str());
    return sections;
  }
  // Constructs a script value from the record, gets the sensor back out of that value and anchors
  // it. The descriptor's address decides which accessor fits.
  void AddSensor(TableNativeType& descriptor, uint32_t index) {
    // Enabled, both notifications, the range; anchored on an instance spread over the grid.
    uint8_t record[16] = {0, 0, 0, 0, 1, 1, 0, 1};
    memcpy(record + 8, &kSensorRange, sizeof kSensorRange);
    auto* value = static_cast<uint8_t*>(ScriptAlloc(2 * sizeof(uint32_t)));
    descriptor.Construct(value, record);
    // The step of 29 spreads the centres without repeats: index 1 is instance 29, and index 99 is
    // instance 2871, still below 3000.
    Instance* centre = instances[(index * 29) % kInstances];
    centres.push_back(centre->position);
    auto* anchor = new BaseInstanceAnchor(centre->uniqueId);
    if (&descriptor == &sights_) {
      sightSensors_.push_back(InstanceSensorOf(value));
      sightSensors_.back()->SetAnchor(anchor);
    } else {
      characterSensors_.push_back(CharacterSensorOf(value));
      characterSensors_.back()->SetAnchor(anchor);
    }
  }

  std::vector<Symbol> held_;
  std::vector<CharacterSensorInst*> characterSensors_;
  std::vector<GameInstanceSensor*> sightSensors_;
  test::LoadedScriptTypes* types_ = nullptr;
  EveryInstanceAnNpc npcs_;
  CharacterSensorNativeType players_{RowOf("NtPlayerSensor")};
  CharacterSensorNativeType npcSensors_{RowOf("NtNPCSensor")};
  InstanceSensorNativeType sights_{RowOf("NtSightSensor")};
};

// The first call builds the world; later benchmarks get the same one, with whatever state earlier
// polls left in it. It is never deleted, so no teardown runs at exit.
SensorWorld& World() {
  static auto* world = new SensorWorld();
  return *world;
}

void BM_SensorPolls(benchmark::State& state) {
  SensorWorld& world = World();
  if (!world.Ready()) {
    state.SkipWithError("the script types did not load");
    return;
  }
  for (auto _ : state) {
    PollPlayerSensors();
    PollNpcSensors();
    RealScriptManager().Update(kFrameSeconds);  // the sight sensors' threads
  }
  state.counters["inside"] = world.InsideCount();
}
BENCHMARK(BM_SensorPolls)->Unit(benchmark::kMicrosecond);

// The parts of the frame on their own.
void BM_NpcSensorPoll(benchmark::State& state) {
  World();
  for (auto _ : state) PollNpcSensors();
}
BENCHMARK(BM_NpcSensorPoll)->Unit(benchmark::kMicrosecond);

void BM_SightSensorPoll(benchmark::State& state) {
  World();
  for (auto _ : state) RealScriptManager().Update(kFrameSeconds);
}
BENCHMARK(BM_SightSensorPoll)->Unit(benchmark::kMicrosecond);

// The same tests: half the player sensors against the players, every NPC sensor and every
// sight sensor against every position, with an inside flag kept per pair.
void BM_PlainDistanceTests(benchmark::State& state) {
  SensorWorld& world = World();
  std::vector<Vector3> positions;
  for (const Instance* instance : world.instances) positions.push_back(instance->position);
  std::vector<Vector3> players;
  for (uint32_t p = 0; p < kPlayers; ++p) players.push_back(positions[p * 7]);
  const float rangeSquared = kSensorRange * kSensorRange;
  // A row of 3000 flags for each sensor, though the player sensors use just the first four of
  // theirs.
  std::vector<uint8_t> inside(world.centres.size() * kInstances, 0);
  uint32_t frame = 0;
  for (auto _ : state) {
    uint32_t changes = 0;
    for (uint32_t s = 0; s < world.centres.size(); ++s) {
      const bool player = s < kPlayerSensors;
      // Even and odd player sensors take turns, and a skipped one keeps its flags. A frame is thus
      // 17 * 4 + 66 * 3000 = 198068 tests.
      if (player && ((frame + s) & 1u) != 0) continue;
      const std::vector<Vector3>& targets = player ? players : positions;
      const Vector3 centre = world.centres[s];
      for (uint32_t t = 0; t < targets.size(); ++t) {
        const float dx = targets[t].x - centre.x, dy = targets[t].y - centre.y, dz = targets[t].z - centre.z;
        const uint8_t now = rangeSquared >= dx * dx + dy * dy + dz * dz ? 1 : 0;
        uint8_t& was = inside[s * kInstances + t];
        changes += now != was;
        was = now;
      }
    }
    ++frame;
    // Nothing moves, so the count falls to 0 after the first frame; passing it on keeps the
    // compiler from treating it as unused.
    benchmark::DoNotOptimize(changes);
  }
  uint32_t insideCount = 0;
  // Player sensor 0 holds one player and the other player sensors none. The remaining 66 hold five
  // instances each, or four for the two at the grid's sides: 1 + 64 * 5 + 2 * 4 = 329.
  for (const uint8_t flag : inside) insideCount += flag;
  state.counters["inside"] = insideCount;
}
BENCHMARK(BM_PlainDistanceTests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
