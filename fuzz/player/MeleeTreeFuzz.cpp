// The melee attack and seize-move trees of a character type's object data, mutated: the
// packer's melee writer lays out a sample of attack groups (in order, rotating, random,
// nested, sharing children) and seize moves with filter, trait and condition lists, which is
// placed as the attacker's object data; the input's (offset, word) pairs are written over it
// (a word with the top bit set becomes an address inside it), so groups point at themselves,
// counts run past the data and lists point anywhere. Every node then goes through ChooseAttack,
// AnyAttackUsable, the pick over its children and TestAttackRequirements, and every seize move
// through TestSeizeMove and the pick over its children. No crash, no hang, no read outside.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "fuzz/MutatedObjectData.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeAttackTree.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"

namespace {

/// The attacker is an NPC with melee state and no state control (its conditions fail).
class FuzzNpcs final : public zyn::LeastMeleeNpcs {
 public:
  zyn::NpcMeleeState* MeleeState(zyn::Instance&) override { return &state; }
  zyn::NpcMeleeState state;
};

packer::ByteLayout SampleTrees(uint32_t* attackCount, uint32_t* moveCount) {
  using packer::MeleeGroup;
  using packer::MeleeLeaf;
  packer::MeleeAttackSource filtered = MeleeLeaf(10.0f, 0.0f, 200.0f);
  filtered.requirements.targetFilter = {{0, 0, false}, {12, 3, true}};
  filtered.requirements.itemFilter = {{0, 0, false}};
  filtered.requirements.traits = {{4, 0, 0}, {5, 0, 1}};
  filtered.requirements.killTest = 1;
  packer::MeleeAttackSource conditioned = MeleeLeaf(5.0f, 10.0f, 100.0f);
  conditioned.requirements.conditions.resize(3);
  conditioned.selections = {{1, -1, 0, 2}};
  const std::vector<packer::MeleeAttackSource> attacks = {
      MeleeGroup({1, 2, 3}, true, true), MeleeGroup({4, 5, -1}, false, false), filtered, conditioned,
      MeleeLeaf(1.0f, 0.0f, 50.0f), MeleeGroup({2, 4}, true, false)};
  packer::SeizeMoveSource leaf;
  leaf.requirements = filtered.requirements;
  const std::vector<packer::SeizeMoveSource> moves = {
      {.group = true, .inOrder = true, .children = {1, 2}}, leaf, {.group = true, .children = {1, 3}}, {}};
  packer::ByteLayout layout;
  packer::AppendMeleeTables(layout, attacks, moves);
  *attackCount = static_cast<uint32_t>(attacks.size());
  *moveCount = static_cast<uint32_t>(moves.size());
  return layout;
}

struct FuzzWorld {
  FuzzWorld() : useNpcs(zyn::MeleeNpcsSlot(), npcs) {
    zyn::InitInstanceArray();
    attacker = zyn::AllocateInstance();
    attacker->flags |= zyn::Instance::kNpcFlag;
    target = zyn::AllocateInstance();
    layout = SampleTrees(&attackCount, &moveCount);
  }
  FuzzNpcs npcs;
  zyn::ScopedService<zyn::MeleeNpcs> useNpcs;
  zyn::Instance* attacker;
  zyn::Instance* target;
  packer::ByteLayout layout;
  uint32_t attackCount = 0;
  uint32_t moveCount = 0;
};

FuzzWorld& World() {
  static FuzzWorld world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld& world = World();
  const fuzz::MutatedObjectData placed(*world.attacker, world.layout, data, size);
  const uint8_t* section = placed.Section();
  const auto* attacks = reinterpret_cast<const zyn::MeleeAttack*>(section);
  for (uint32_t i = 0; i < world.attackCount; ++i) {
    const zyn::MeleeAttack* node = &attacks[i];
    zyn::ChooseAttack(node, world.attacker, world.target, nullptr);
    zyn::AnyAttackUsable(world.attacker, world.target, world.target, node);
    zyn::TestAttackRequirements(world.attacker, world.target, nullptr, &node->requirements, false, node);
    zyn::PickAttackFromList(node->children.Get(), node->childCount, world.attacker, world.target, nullptr,
                            node->inOrder != 0, node);
  }
  const auto* moves = reinterpret_cast<const zyn::SeizeMove*>(section + world.attackCount * sizeof(zyn::MeleeAttack));
  for (uint32_t i = 0; i < world.moveCount; ++i) {
    int32_t position = 0;
    zyn::TestSeizeMove(world.attacker, world.target, &moves[i]);
    zyn::PickSeizeMoveFromList(moves[i].children.Get(), moves[i].childCount, world.attacker, world.target,
                               (i & 1) != 0, &position, moves[i].inOrder != 0);
  }
  return 0;
}
