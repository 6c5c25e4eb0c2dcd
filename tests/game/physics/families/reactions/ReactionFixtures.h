/*
 * Records what the reaction code asks of the game and gives it a table to run on. A scene installs
 * its recording core and its table host as the current services, and Use then builds the table,
 * makes a state over it and resets it, so the core's lists already hold that first entry when a
 * test begins. Member order matters: the seed is saved first, each service object is declared
 * before the scope that installs it, and the state comes last so that it is destroyed first.
 */
#pragma once
// A reactive crate for the reaction tests: a recording gameplay core, a reaction table, and
// the reaction state over it. The shared LCG stream is put back afterwards.

#include <memory>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/reactions/ReactionCore.h"
#include "game/physics/families/reactions/ReactionState.h"
#include "game/physics/families/reactions/ReactionStateHost.h"
#include "tests/game/physics/families/reactions/ReactionTables.h"
#include "tests/support/InstanceFixtures.h"

namespace test {

class RecordingReactionCore final : public zyn::ReactionCore {
 public:
  void OnStateEntered(zyn::Instance&, const zyn::ReactionState& reaction, const zyn::ReactionStateDef*) override {
    // The entry kept is the state's own currentState, so a test that reads this list also checks
    // that the move happened before the notification.
    entered.push_back(reaction.currentState);
  }
  bool PlayReactionAnimation(zyn::Instance&, uint8_t animation) override {
    played.push_back(animation);
    // The answer decides the path after firing: true means an animation now runs and the next
    // state is entered when it ends, false means nothing started and it is entered at once.
    return animationStarts;
  }
  void PlayNearMiss(zyn::Instance&, uint8_t animation) override { nearMisses.push_back(animation); }
  void PlayLayered(zyn::Instance&, uint8_t animation, int32_t speed, int32_t) override {
    layered.push_back(animation);
    layeredSpeed = speed;
  }
  void PlayLooped(zyn::Instance&, uint8_t animation) override { looped.push_back(animation); }
  void RaiseScriptEvent(zyn::Instance&, int16_t id) override { scriptEvents.push_back(id); }
  void SetGameFlags(zyn::Instance&, uint32_t bits, bool set) override { gameFlags = set ? gameFlags | bits : gameFlags & ~bits; }
  void RunAnimationEndHook(zyn::Instance&) override { ++endHooks; }
  void WakeBody(zyn::Instance&) override { ++wakes; }
  bool IsFlaggedInteractor(zyn::Instance&) override { return flaggedInteractor; }
  int32_t IntroId(zyn::Instance&) override { return introId; }
  void LinkIntroToSpawner(zyn::Instance&, int32_t spawner) override { links.push_back(spawner); }
  void RegisterMarkup(zyn::Instance&, bool flag) override { markups.push_back(flag); }

  bool animationStarts = true;
  bool flaggedInteractor = false;
  int32_t introId = 7;
  std::vector<const zyn::ReactionStateDef*> entered;
  std::vector<uint8_t> played, nearMisses, layered, looped;
  std::vector<int16_t> scriptEvents;
  std::vector<int32_t> links;
  std::vector<bool> markups;
  int32_t layeredSpeed = 0;
  uint32_t gameFlags = 0;
  int endHooks = 0;
  int wakes = 0;
};

/// Hands the table's lists to the message handler.
class TableHost final : public zyn::ReactionStateHost {
 public:
  // Keeps a reference and asks for the spans on each call, so a table assigned into the same
  // object later is seen without building a new host.
  explicit TableHost(BuiltReactionTable& table) : table_(table) {}
  bool EnsureModifiableComponent(zyn::Instance&) override { return true; }
  // Tests pass their state straight to the message handler, so this host has none to look up or
  // create.
  zyn::ReactionState* Find(zyn::Instance&) override { return nullptr; }
  zyn::ReactionState* CreateAndReset(zyn::Instance&) override { return nullptr; }
  void Free(zyn::Instance&) override {}
  std::span<std::byte> StateList(zyn::Instance&) override { return table_.StateList(); }
  std::span<std::byte> ReactionList(zyn::Instance&) override { return table_.ReactionList(); }

 private:
  BuiltReactionTable& table_;
};

struct ReactionTableScene {
  ReactionTableScene() = default;
  ~ReactionTableScene() { zyn::RandomLcgSeed() = savedSeed; }

  /// Builds the table and a state with base state 0 and `initial` (-1 none), reset.
  zyn::ReactionState& Use(const ReactionTableBuilder& builder, int initial = 0) {
    // Assigning here frees the block of an earlier Use, so pointers taken from that table or its
    // state must not be used afterwards. The builder needs at least one state, because state 0 is
    // the base state.
    table = builder.Build();
    state = std::make_unique<zyn::ReactionState>(table.Table(), table.State(0),
                                                 initial < 0 ? nullptr : table.State(static_cast<size_t>(initial)));
    state->Reset(crate);
    return *state;
  }

  uint32_t savedSeed = zyn::RandomLcgSeed();
  InstanceWorld world;
  RecordingReactionCore core;
  // Installed after the core it points to and, as members are destroyed in reverse order, removed
  // before that core goes away.
  zyn::ScopedService<zyn::ReactionCore> useCore{zyn::ReactionCoreSlot(), core};
  BuiltReactionTable table;
  // Bound while the table is still empty; Use fills the same object, so the reference stays good.
  TableHost host{table};
  zyn::ScopedService<zyn::ReactionStateHost> useHost{zyn::ReactionStateHostSlot(), host};
  zyn::Instance& crate = world.Add(4);
  zyn::Instance& other = world.Add(5);
  std::unique_ptr<zyn::ReactionState> state;
};

}  // namespace test
