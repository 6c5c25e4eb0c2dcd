// The replica side of an NPC's seize of a player, driven by arbitrary datasets and remote
// methods: an NPC with its state control and seize moves written by the packer's melee writer
// (a root group over two moves, follow-up groups and leaves) and a player born from a readable
// object source make the pair. The input's first byte picks the station's role, whether each
// character is run here and whether the replicated seize and its player exist; the next 13
// bytes are the dataset (attack index, NPC-is-attacker, start time). Then each 14-byte step is
// {op, flags, three 32-bit words}: the bind and its retry and unbind, the eight receivers with
// the words as their arguments, a frame of both characters' seize steps, the enters and exits,
// a new dataset or a new role. No crash, no hang, no read outside.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "fuzz/LowBlock.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "game/player/melee/seize/SeizeReplica.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/objects/SeizeServices.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/SessionNetwork.h"
#include "tests/game/player/statecontrol/StateControlRig.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace {

// Replays a byte string as a sequence of seize calls on one NPC and one player.
// LLVMFuzzerTestOneInput builds the world on the first long-enough input and keeps it, so each run
// starts by resetting the sessions, clocks and role, then feeds fixed-size steps to Step. The
// seize code reaches back into this world through the service slots: FuzzNpcs answers for the NPC,
// and FuzzSeizeServices supplies the network clock and the FuzzNetSeize link. SetRole and
// SetDataset change those answers, at the start or between steps. Steps come in any order, so an
// exit may precede its enter.
constexpr size_t kDatasetBytes = 1 + 4 + 1 + 8;
constexpr size_t kStepBytes = 14;
// Exclusive bound: a frame advances the clocks by 0 to 1999 ms.
constexpr uint32_t kMaxFrameMs = 2000;
constexpr uint32_t kReplicaHandle = 77;  // a handle that resolves to no object: not the master

constexpr const char* kPlayerSource = R"(id 12
record player
control definition default=0
control state
)";

class FuzzNpcs final : public zyn::LeastMeleeNpcs {
 public:
  // Hands out a pointer to the state kept here, so what the seize code writes stays until the next
  // input resets the session. Any instance other than the NPC gets null.
  zyn::NpcMeleeState* MeleeState(zyn::Instance& npc) override { return &npc == instance ? &state : nullptr; }
  zyn::StateControl* StateControlOf(zyn::Instance& npc, uint32_t index) override {
    return &npc == instance && index == 0 ? control : nullptr;
  }
  zyn::Instance* Target(zyn::Instance&) override { return target; }
  zyn::Instance* instance = nullptr;
  zyn::Instance* target = nullptr;
  zyn::StateControl* control = nullptr;
  zyn::NpcMeleeState state;
};

/// The pair's replicated seize: its dataset and player as the input gives them; its remote
/// methods only count.
class FuzzNetSeize final : public zyn::NetSeizeLink {
 public:
  // Returns a copy of the current data, so a dataset step in mid-run shows up at the next refresh.
  zyn::NetSeizeData RefreshDataset() override { return data; }
  zyn::Instance* PlayerInstance() override { return player; }
  // True for each call until the 32-bit counter wraps to zero.
  bool PlayerInput(int32_t) override { return ++sent != 0; }
  void FollowUp(bool, int32_t, uint64_t) override { ++sent; }
  void StateWaiting(bool, bool) override { ++sent; }
  void SetResults(int32_t, int32_t, int32_t) override { ++sent; }
  void SetActionBegin() override { ++sent; }
  void SetResultDeath(bool, bool) override { ++sent; }
  void UpdateMeter(float) override { ++sent; }
  void Abort() override { ++sent; }
  // Hands an input over once: the stored value is replaced by -1, meaning none, so a second call
  // before the next input step returns -1.
  int32_t TakeRemoteInput() override {
    const int32_t taken = remoteInput;
    remoteInput = -1;
    return taken;
  }
  // Stores the new meter and returns the one before it: from 0, a call with 50 returns 0 and a
  // following call with 60 returns 50.
  float ExchangeSeenMeter(float meter) override {
    const float seen = seenMeter;
    seenMeter = meter;
    return seen;
  }
  zyn::NetSeizeData data;
  zyn::Instance* player = nullptr;
  uint32_t sent = 0;
  int32_t remoteInput = -1;
  float seenMeter = 0.0f;
};

class FuzzSeizeServices final : public zyn::SeizeServices {
 public:
  uint64_t NetworkTimeMs() override { return networkTime; }
  // Creates nothing: net exists for the whole run, and the present flag alone decides whether
  // creation succeeds and whether FindNetSeize finds it.
  bool CreateNetSeize(zyn::Instance&, zyn::Instance&, int32_t, bool, uint64_t) override { return present; }
  zyn::NetSeizeLink* FindNetSeize(zyn::Instance&, zyn::Instance*) override { return present ? &net : nullptr; }
  void StopRumbleEffect(void*, uint32_t) override {}
  uint64_t networkTime = 0;
  bool present = false;
  FuzzNetSeize net;
};

/// The seize moves: 0 the root, in order over 1 and 2; 1 timed with the attacker's follow-up
/// group 3 (of 4 and 5) and the defender's follow-up leaf 4; tap, continuous and drain inputs.
packer::ByteLayout SeizeMoves() {
  packer::SeizeMoveSource first;
  first.record.activeId = 7;
  first.record.initialMeter = 50.0f;
  first.record.meterMaximum = 100.0f;
  first.record.beginDelay = 0.1f;
  first.record.checkDelay = 0.5f;
  first.record.timed = 1;
  first.record.wait = 1;
  first.record.duration = 3.0f;
  // Running out of time takes the same way on as the attacker's follow-up, here group 3, so time
  // alone can lead into the follow-up moves.
  first.record.timeOutResult = zyn::SeizeMove::kAttackerFollowUp;
  first.record.defender.inputKind = zyn::SeizeSide::kTap;
  first.record.defender.input.step = 5.0f;
  first.defender.buttons = {11, 12};
  first.record.attacker.inputKind = zyn::SeizeSide::kContinuous;
  first.record.attacker.input.step = -10.0f;
  first.attacker.followUp = 3;
  first.defender.followUp = 4;
  // A copy, so whatever is not overridden below carries over, including the timing and the
  // defender's follow-up 4. A change to the first move changes this one and the leaf too.
  packer::SeizeMoveSource second = first;
  second.record.activeId = 8;
  second.record.wait = 0;
  second.record.attacker.inputKind = zyn::SeizeSide::kDrain;
  second.record.attacker.input.step = 0.0f;
  second.attacker.followUp = -1;
  packer::SeizeMoveSource leaf = first;
  leaf.record.timed = 0;
  // With -1 on both sides a leaf leads nowhere, which ends each follow-up chain instead of letting
  // it loop.
  leaf.attacker.followUp = -1;
  leaf.defender.followUp = -1;
  packer::ByteLayout layout;
  // Children and follow-ups name moves by their position in this list, so inserting or reordering
  // an entry means renumbering 1 to 5 above and here.
  packer::AppendMeleeTables(layout, {},
                            {{.group = true, .inOrder = true, .children = {1, 2}}, first, second,
                             {.group = true, .children = {4, 5}}, leaf, leaf});
  return layout;
}

packer::ByteLayout PlayerRecord() {
  packer::ObjectContents object;
  std::string error;
  // The source is a constant, so a parse failure is a broken setup and not a finding about the
  // input; it stops at once.
  if (!packer::ParseObjectSource(kPlayerSource, "player", &object, &error)) __builtin_trap();
  packer::ByteLayout record;
  record.bytes = object.record;
  record.pointers = object.recordPointers;
  return record;
}

zyn::StateControlDefinition* PlaceDefinition(const fuzz::LowBlock& block, const packer::ByteLayout& layout,
                                             uint32_t at) {
  // Pointers are fixed up in the block, not in the layout, because they must hold the address
  // where the bytes finally lie. The result points into the block and is valid only as long as the
  // block is.
  layout.FixUpPointers(block.get());
  return reinterpret_cast<zyn::StateControlDefinition*>(block.get() + at);
}

struct FuzzWorld {
  FuzzWorld()
      : useOwner(zyn::StateControlOwnerSlot(), owner),
        useClock(zyn::ShellNeighbourSlot(), clock),
        useHud(zyn::PlayerHudServiceSlot(), neighbours),
        useSession(zyn::PlayerNetworkSlot(), neighbours),
        useSound(zyn::PlayerSoundServiceSlot(), neighbours),
        useQueue(zyn::TransitionQueueSlot(), neighbours),
        useNpcs(zyn::MeleeNpcsSlot(), npcs),
        useRole(zyn::PlayerNetworkSlot(), role),
        useServices(zyn::SeizeServicesSlot(), services),
        movesLayout(SeizeMoves()),
        moves(movesLayout.bytes.data(), movesLayout.bytes.size()),
        playerLayout(PlayerRecord()),
        playerRecord(playerLayout.bytes.data(), playerLayout.bytes.size()) {
    // Both systems must be up before the instances are allocated and the player is created below.
    zyn::InitEventSystem();
    zyn::InitInstanceArray();
    movesLayout.FixUpPointers(moves.get());
    playerLayout.FixUpPointers(playerRecord.get());

    packer::StateControlDefinitionSource definition;
    definition.states = {packer::StateSource{}};
    packer::ByteLayout definitionLayout;
    const uint32_t at = packer::AppendStateControlDefinitions(definitionLayout, {definition});
    // On the heap and never freed: the NPC's state control keeps using the definition and section
    // inside it after this constructor returns.
    definitionBlock = new fuzz::LowBlock(definitionLayout.bytes.data(), definitionLayout.bytes.size());
    zyn::StateControlDefinition* placed = PlaceDefinition(*definitionBlock, definitionLayout, at);
    const zyn::StateControlSection section{definitionBlock->get(), static_cast<uint32_t>(definitionLayout.bytes.size())};

    npc = zyn::AllocateInstance();
    npc->flags |= zyn::Instance::kNpcFlag;
    npcObject.familyRecord = moves.get();
    npcObject.familyRecordSize = static_cast<uint32_t>(movesLayout.bytes.size());
    npc->objectData = &npcObject;
    npcControl = new zyn::StateControl(npc, placed, section);
    tree.entryId = zyn::kEntrySeizeMoveTree;
    tree.type = zyn::StateControlValue::kInt;
    // The value carries the tree's address as a 32-bit word, which is why the moves sit in a low
    // block. The root group is at the block's start, so the block's address is the tree's.
    tree.payload = zyn::Ptr32<const zyn::SeizeMove>(reinterpret_cast<const zyn::SeizeMove*>(moves.get())).Word();
    // The entry keeps a pointer to the value, so tree is a member and not a local.
    npcControl->Entry(zyn::kEntrySeizeMoveTree).value = &tree;

    hero = zyn::AllocateInstance();
    heroObject.familyRecord = playerRecord.get();
    heroObject.familyRecordSize = static_cast<uint32_t>(playerLayout.bytes.size());
    hero->objectData = &heroObject;
    zyn::GetPlayerList().Clear();
    player = zyn::PlayerCreation(hero);
    if (player == nullptr || player->stateControl == nullptr) __builtin_trap();
    heroControl = player->stateControl->Controller(0);

    npcs.instance = npc;
    npcs.target = hero;
    npcs.control = npcControl;
  }
  test::RigOwner owner;
  test::RigClock clock;
  test::RigNeighbours neighbours;
  FuzzNpcs npcs;
  test::NetworkRole role;
  FuzzSeizeServices services;
  // Members are built in declaration order: the objects above must stay ahead of the scoped
  // services that refer to them, and each layout below ahead of the block filled from its bytes.
  zyn::ScopedService<zyn::StateControlOwner> useOwner;
  zyn::ScopedService<zyn::ShellNeighbour> useClock;
  zyn::ScopedService<zyn::PlayerHudService> useHud;
  zyn::ScopedService<zyn::PlayerNetwork> useSession;
  zyn::ScopedService<zyn::PlayerSoundService> useSound;
  zyn::ScopedService<zyn::TransitionQueue> useQueue;
  zyn::ScopedService<zyn::MeleeNpcs> useNpcs;
  // Uses the same slot as useSession and is declared later, so role is installed after neighbours.
  // Swapping the two would change which one answers for the network.
  zyn::ScopedService<zyn::PlayerNetwork> useRole;
  zyn::ScopedService<zyn::SeizeServices> useServices;
  packer::ByteLayout movesLayout;
  fuzz::LowBlock moves;
  packer::ByteLayout playerLayout;
  fuzz::LowBlock playerRecord;
  fuzz::LowBlock* definitionBlock = nullptr;
  zyn::ObjectData npcObject;
  zyn::ObjectData heroObject;
  zyn::StateControlValue tree{};
  zyn::Instance* npc = nullptr;
  zyn::Instance* hero = nullptr;
  zyn::Player* player = nullptr;
  zyn::StateControl* npcControl = nullptr;
  zyn::StateControl* heroControl = nullptr;
  // Last input the receiver stored, -1 for none. Taking the input from the link clears the link's
  // copy, not this one.
  int32_t lastRemoteInput = -1;
};

FuzzWorld& World() {
  static FuzzWorld* world = new FuzzWorld();  // lives for the process: the player list holds her
  return *world;
}

// Copies the bytes because the words lie at unaligned offsets in the input, where a read through
// an int32_t pointer would be undefined.
int32_t Word(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The low two bits choose offline (0), host (1) or neither (2 and 3); each higher bit up to 64 is
// a switch of its own. For example 0x76 gives neither offline nor host, the NPC on the replica
// handle, the player on handle 0, a present seize that names its player, and remote control.
void SetRole(FuzzWorld& w, uint8_t bits) {
  w.role.offline = (bits & 3) == 0;
  w.role.host = (bits & 3) == 1;
  w.npc->netHandle = (bits & 4) != 0 ? kReplicaHandle : 0;
  w.hero->netHandle = (bits & 8) != 0 ? kReplicaHandle : 0;
  w.services.present = (bits & 16) != 0;
  w.services.net.player = (bits & 32) != 0 ? w.hero : nullptr;
  w.player->controlKind = (bits & 64) != 0 ? zyn::Player::kControlRemote : zyn::Player::kControlLocal;
}

// Byte 4 does two jobs: its low bit says whether the NPC attacks, its upper seven bits how many
// milliseconds (0 to 127) the seize has already run. With 0x0B the NPC attacks and network time is
// the start time plus 5.
void SetDataset(FuzzWorld& w, const uint8_t* p) {
  w.services.net.data.attackIndex = Word(p);
  w.services.net.data.npcIsAttacker = (p[4] & 1) != 0;
  std::memcpy(&w.services.net.data.startTime, p + 5, sizeof(uint64_t));
  w.services.networkTime = w.services.net.data.startTime + (p[4] >> 1);
}

void Step(FuzzWorld& w, const uint8_t* step) {
  const uint8_t flags = step[1];
  const int32_t a = Word(step + 2);
  const int32_t b = Word(step + 6);
  const int32_t c = Word(step + 10);
  zyn::Instance* npc = w.npc;
  zyn::Instance* hero = w.hero;
  // The remainder makes every byte a valid operation: 200 gives 2, the unbind, and 17 falls to the
  // default.
  switch (step[0] % 18) {
    case 0: zyn::BindSeizeFromReplica(npc); break;
    case 1: zyn::EnsureSeizeBound(npc); break;
    case 2: zyn::ClearSeizeReplicaFlag(npc); break;
    case 3: zyn::ReceiveSeizeActionBegin(npc, hero); break;
    case 4: zyn::ReceiveSeizeStateWaiting(npc, hero, (flags & 1) != 0, (flags & 2) != 0); break;
    case 5: zyn::ReceiveSeizeResults(npc, hero, a, b, c); break;
    case 6: zyn::ReceiveSeizeResultDeath(npc, hero, (flags & 1) != 0, (flags & 2) != 0); break;
    case 7:
      // The second word is the high half and the third the low half. The third goes through
      // uint32_t first, since a negative value would otherwise be sign-extended over the high
      // half: 1 and -1 give 0x1FFFFFFFF.
      zyn::ReceiveSeizeFollowUp(npc, hero, (flags & 1) != 0, a,
                                static_cast<uint64_t>(static_cast<uint32_t>(b)) << 32 | static_cast<uint32_t>(c));
      break;
    case 8: {
      float meter;
      // Takes the word's bits as they are, so NaN, infinities and denormals reach the receiver
      // too; a numeric conversion would never yield them.
      std::memcpy(&meter, &a, sizeof meter);
      zyn::ReceiveSeizeMeter(npc, hero, meter);
      break;
    }
    case 9: zyn::ReceiveSeizeAbort(npc, hero); break;
    case 10:
      zyn::ReceiveSeizePlayerInput(&w.lastRemoteInput, a);
      // Copied whether or not the receiver changed it, so an input already taken from the link can
      // be offered again.
      w.services.net.remoteInput = w.lastRemoteInput;
      break;
    case 11:
      // The cast keeps the advance non-negative: -1 becomes 4294967295 and moves the clock by 1295
      // ms. Network time moves by the same amount, so both clocks stay in step.
      w.clock.playMs += static_cast<uint32_t>(a) % kMaxFrameMs;
      w.services.networkTime += static_cast<uint32_t>(a) % kMaxFrameMs;
      w.npcControl->framesInState += 1;
      w.heroControl->framesInState += 1;
      // The NPC is always stepped as attacker and the player as defender, even when the dataset
      // says otherwise, so the handlers also meet a role that contradicts it.
      zyn::Seize_Attacker_Update(w.npcControl);
      zyn::Seize_Defender_Update(w.heroControl);
      break;
    case 12: {
      uint8_t dataset[kDatasetBytes - 1];
      // The three words give the first 12 of the 13 bytes and the flags byte the last one, the
      // final byte of the start time. This fits a whole dataset into one step.
      std::memcpy(dataset, step + 2, 12);
      dataset[12] = flags;
      SetDataset(w, dataset);
      break;
    }
    case 13: SetRole(w, flags); break;
    // The frame count is zeroed before the enter, so the first frame step after it updates with a
    // count of 1.
    case 14: w.npcControl->framesInState = 0; zyn::Seize_Attacker_Enter(w.npcControl); break;
    case 15: zyn::Seize_Attacker_Exit(w.npcControl); break;
    case 16: w.heroControl->framesInState = 0; zyn::Seize_Defender_Enter(w.heroControl); break;
    default: zyn::Seize_Defender_Exit(w.heroControl); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kDatasetBytes) return 0;
  FuzzWorld& w = World();
  *zyn::GetSeizeParticipant(w.npc) = zyn::SeizeParticipant{};
  *zyn::GetSeizeParticipant(w.hero) = zyn::SeizeParticipant{};
  w.npcs.state.seize.session = zyn::SeizeSession{};
  w.player->stateControl->activityData->seize.session = zyn::SeizeSession{};
  // A fixed start, so that an input replays with the same clock whatever ran before it.
  w.clock.playMs = 10000;
  w.lastRemoteInput = -1;
  w.services.net.remoteInput = -1;
  SetRole(w, data[0]);
  SetDataset(w, data + 1);
  // A tail shorter than a step is ignored: 40 bytes hold the 14-byte header and one step, and the
  // last 12 go unread.
  for (size_t at = kDatasetBytes; at + kStepBytes <= size; at += kStepBytes) Step(w, data + at);
  // Delivers events still queued by this input's steps, so they do not run during the next one.
  zyn::GetEventManager()->ProcessQueued();
  // These lists outlive the input with the world and would grow from run to run if not emptied.
  w.neighbours.markers.clear();
  w.neighbours.queued.clear();
  w.neighbours.sounds.clear();
  w.owner.graphEvents.clear();
  return 0;
}
