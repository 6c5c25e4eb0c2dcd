// A fuzzed state-control definition as the player's object data carries it, with its
// relocations as a section file lists them. The input: the replicated transition index (u16),
// the relocation count n (u16), n word offsets (u16 each), then the section, which is placed in
// one low block with the definition at its start; each relocated word (a target offset) becomes
// the address of that byte of the block, or a little past its end. The load check runs; a
// definition it accepts drives a state control over an owner with animation layers and
// health: Start, a few Updates, SendEvent of every event key the definition holds (and its
// listener event), the replicated transition, more Updates with the animation's end, and
// Stop. An input too short to hold a definition is replaced by the packer's output for one of
// a few sample definitions before it is mutated, so the run starts from the writer's records.
// With the replicated index's top bit set the owner is an NPC instead: the definition is its
// data's one, built with the NPC set's handler lists over its NPC component, stepped, asked for
// the transitions NPC code requests and sent the definition's events and messages.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "fuzz/LowBlock.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlDefinitionCheck.h"
#include "game/player/statecontrol/StateControlTemplate.h"
#include "tests/game/player/statecontrol/StateControlRig.h"

namespace {

constexpr size_t kHeader = 4;
constexpr size_t kMaxSection = 1 << 13;
constexpr uint32_t kReachPastSection = 64;
constexpr int32_t kEventIndices = 64;
constexpr int kFrames = 4;
constexpr uint16_t kNpcOwner = 0x8000;
// The transitions NPC code asks for: a jump helper, the two turns in place, a custom helper.
constexpr int32_t kNpcRequests[] = {363, 372, 374, 375};

struct FuzzWorld {
  FuzzWorld()
      : useOwner(zyn::StateControlOwnerSlot(), owner),
        useClock(zyn::ShellNeighbourSlot(), clock),
        useHud(zyn::PlayerHudServiceSlot(), neighbours),
        useSession(zyn::PlayerNetworkSlot(), neighbours),
        useSound(zyn::PlayerSoundServiceSlot(), neighbours),
        useQueue(zyn::TransitionQueueSlot(), neighbours) {
    zyn::InitEventSystem();
    zyn::InitInstanceArray();
    instance = zyn::AllocateInstance();
    instance->uniqueId = 77;
    npcInstance = zyn::AllocateInstance();
    npcInstance->uniqueId = 78;
    NpcComponentArray().Construct("NpcComponentArray");
    BattleConductor::Get().Reset();
  }
  // Each input starts from a fresh owner side, clock and neighbours: what they record would
  // otherwise pile up over a long run until the heap fails, and what one input left in them
  // would steer the next (a finding would not replay alone).
  void FreshRig() {
    owner = test::RigOwner{};
    owner.hasGraph = true;
    clock = test::RigClock{};
    neighbours = test::RigNeighbours{};
  }
  test::RigOwner owner;
  test::RigClock clock;
  test::RigNeighbours neighbours;
  zyn::ScopedService<zyn::StateControlOwner> useOwner;
  zyn::ScopedService<zyn::ShellNeighbour> useClock;
  zyn::ScopedService<zyn::PlayerHudService> useHud;
  zyn::ScopedService<zyn::PlayerNetwork> useSession;
  zyn::ScopedService<zyn::PlayerSoundService> useSound;
  zyn::ScopedService<zyn::TransitionQueue> useQueue;
  zyn::Instance* instance;
  zyn::Instance* npcInstance;
  NpcData npcData = {};  ///< in the program's low image, as data words need
};

FuzzWorld& World() {
  static FuzzWorld world;
  return world;
}

void Run(zyn::StateControl& sc, uint16_t replicated) {
  sc.CopyTemplateEntries();
  sc.Start();
  for (int frame = 0; frame < kFrames; ++frame) sc.Update();
  for (int32_t i = 0; i < kEventIndices; ++i) {
    if (const zyn::StateControlEventTransition* e = sc.Data().EventTransition(i)) {
      sc.SendEvent(e->key);
      if (e->listenerEvent != 0) zyn::GetEventManager()->Broadcast(e->listenerEvent, sc.owner, 0, nullptr, 0);
    }
  }
  sc.TakeTransitionByIndex(replicated);
  for (int frame = 0; frame < kFrames; ++frame) {
    sc.Update();
    sc.work.animFrameCounter = -1;
    sc.OnAnimationEnd();
  }
  sc.Stop();
}

// The NPC owner's run: birth builds nothing (its object has no section), then the state
// control is built over the fuzzed definition its data names.
void RunNpc(zyn::StateControlDefinition* definition, const zyn::StateControlSection& section, uint16_t replicated) {
  FuzzWorld& world = World();
  world.npcData = {};
  NpcComponent* npc = CreateNpcComponentWith(world.npcInstance->handle.slotIndex, world.npcInstance->handle.uniqueId,
                                             &world.npcData, nullptr);
  if (npc == nullptr) return;
  world.npcData.stateControlDefinitions = definition;
  world.npcData.stateControlCount = 1;
  npc->ReleaseStateControl();
  npc->stateControl = std::make_unique<NpcStateControl>(*world.npcInstance, section);
  npc->stateControl->Start();
  zyn::StateControl* sc = npc->stateControl->Controller(0);
  for (int frame = 0; frame < kFrames; ++frame) npc->stateControl->Update();
  for (const int32_t id : kNpcRequests) {
    ++world.clock.frameCounter;
    npc->RequestTransition(id);
  }
  ++world.clock.frameCounter;
  npc->TriggerAction(replicated);
  for (int32_t i = 0; sc != nullptr && i < kEventIndices; ++i) {
    if (const zyn::StateControlEventTransition* e = sc->Data().EventTransition(i)) npc->stateControl->FilterMessage(e->key, nullptr);
  }
  for (int frame = 0; frame < kFrames; ++frame) npc->stateControl->Update();
  (void)npc->IsControlLocked();
  (void)npc->IsStateBusy();
  (void)npc->IsVulnerable();
  (void)npc->AnswerQuery(221, nullptr);
  npc->ReleaseStateControl();
  RemoveNpcComponent(*world.npcInstance);
}

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The writer's samples: a two-level machine with waits, events, listeners and values.
std::vector<std::vector<uint8_t>> Samples() {
  using namespace packer;
  StateControlDefinitionSource d;
  d.states = {StateSource{.values = {BoolValue(1, true), FloatValue(3, 2.0f), ScriptValue(31, 3, 0x40000000)},
                          .entries = {156, 4}, .transitions = {0, 1}, .eventTransitions = {0, 1}},
              StateSource{.animArgument = 3, .parent = 0, .values = {SoundValue(634, 2), FloatValue(26, 1.5f)},
                          .entries = {5, 27}, .transitions = {2}, .eventTransitions = {2}, .stateEvents = {0xAB}},
              StateSource{.parent = 1, .values = {IntValue(27, 20), TypedValue(73, 16)}, .transitions = {3}}};
  d.transitions = {{.target = 1, .flags = {3}, .conditions = {Condition(3, 1)}},
                   {.target = 2, .flags = {1, 9}, .conditions = {SelectorCondition(52, 3)}},
                   {.target = 0, .flags = {2, 5}, .conditions = {Condition(12, 2, true)}},
                   {.target = -1, .flags = {8, 6}, .conditions = {SelectorCondition(30, 0), Condition(79, 401)}}};
  d.eventTransitions = {{.key = 0x11, .listenerEvent = 0xAB, .result = 1, .fallThrough = true, .candidates = {2, 1}},
                        {.key = 0x12, .listenerEvent = 0xAB, .recordTime = true, .candidates = {0}},
                        {.key = 0x11, .candidates = {-1, 3}}};
  StateControlDefinitionSource flat;
  flat.states = {StateSource{.entries = {156}, .transitions = {0}}, StateSource{.transitions = {0}}};
  flat.transitions = {{.target = 1, .conditions = {Condition(3, 1)}}};
  std::vector<std::vector<uint8_t>> samples;
  for (const StateControlDefinitionSource& source : {d, d, flat, flat}) {
    ByteLayout layout;
    AppendStateControlDefinitions(layout, {source});
    std::vector<uint8_t> input(kHeader);
    if (samples.size() % 2 == 1) input[1] = kNpcOwner >> 8;  // every other sample runs on an NPC
    input[2] = static_cast<uint8_t>(layout.pointers.size());
    input[3] = static_cast<uint8_t>(layout.pointers.size() >> 8);
    for (const RecordPointer& p : layout.pointers) {
      input.push_back(static_cast<uint8_t>(p.offset));
      input.push_back(static_cast<uint8_t>(p.offset >> 8));
      layout.Put<uint32_t>(p.offset, p.target);
    }
    input.insert(input.end(), layout.bytes.begin(), layout.bytes.end());
    samples.push_back(std::move(input));
  }
  return samples;
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  static const std::vector<std::vector<uint8_t>> samples = Samples();
  if (size < kHeader + sizeof(zyn::StateControlDefinition)) {
    const std::vector<uint8_t>& sample = samples[seed % samples.size()];
    if (sample.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(sample.begin(), sample.end(), data);
    size = sample.size();
    if (seed % 4 == 0) return size;  // the sample as it stands, now and then
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const size_t relocations = Read16(data + 2);
  const size_t sectionAt = kHeader + relocations * sizeof(uint16_t);
  if (size < sectionAt + sizeof(zyn::StateControlDefinition) || size - sectionAt > kMaxSection) return 0;
  FuzzWorld& world = World();
  const size_t sectionSize = size - sectionAt;
  const fuzz::LowBlock block(data + sectionAt, sectionSize);
  for (size_t r = 0; r < relocations; ++r) {
    const size_t at = Read16(data + kHeader + r * sizeof(uint16_t));
    if (at % 4 != 0 || at + sizeof(uint32_t) > sectionSize) continue;
    uint32_t word;
    std::memcpy(&word, block.get() + at, sizeof word);
    word = block.Base() + word % (static_cast<uint32_t>(sectionSize) + kReachPastSection);
    std::memcpy(block.get() + at, &word, sizeof word);
  }
  const zyn::StateControlSection section{block.get(), static_cast<uint32_t>(sectionSize)};
  auto* definition = reinterpret_cast<zyn::StateControlDefinition*>(block.get());
  if (!zyn::CheckStateControlDefinition(definition, section, nullptr)) return 0;
  world.FreshRig();
  const uint16_t replicated = Read16(data);
  if ((replicated & kNpcOwner) != 0) {
    RunNpc(definition, section, static_cast<uint16_t>(replicated & ~kNpcOwner));
  } else {
    zyn::StateControl sc(world.instance, definition, section);
    Run(sc, replicated);
  }
  zyn::GetEventManager()->ProcessQueued();
  if (zyn::StateControlTemplate::Exists()) __builtin_trap();
  return 0;
}
