// An instance's reaction state: made once, with its table's unnumbered records numbered, and
// freed at teardown.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/families/reactions/ReactionStateHost.h"
#include "game/physics/families/spawning/TaggedRecordNumbering.h"
#include "tests/support/InstanceFixtures.h"

namespace {

// Lays out one record per id, `size` bytes each: the tag in bytes 0 and 1, the id in bytes 2 and
// 3, the rest zero. `size` must be at least 4, or the copies run into the next record.
std::vector<std::byte> TaggedRecords(size_t size, uint16_t tag, std::initializer_list<int16_t> ids) {
  std::vector<std::byte> bytes(size * ids.size());
  size_t at = 0;
  for (int16_t id : ids) {
    std::memcpy(bytes.data() + at, &tag, sizeof(tag));
    std::memcpy(bytes.data() + at + 2, &id, sizeof(id));
    at += size;
  }
  return bytes;
}

// Copies the id out rather than casting, because a byte buffer holds no int16_t object to read
// through a pointer.
int16_t IdAt(const std::vector<std::byte>& bytes, size_t size, size_t record) {
  int16_t id;
  std::memcpy(&id, bytes.data() + record * size + 2, sizeof(id));
  return id;
}

class FakeReactionHost final : public zyn::ReactionStateHost {
 public:
  // Counts each call, and once the component has been granted it stays, even if `canHaveComponent`
  // is cleared later.
  bool EnsureModifiableComponent(zyn::Instance&) override {
    ++ensures;
    hasComponent = hasComponent || canHaveComponent;
    return hasComponent;
  }
  zyn::ReactionState* Find(zyn::Instance&) override { return current; }
  // The storage only lends the state an address. Tests compare the pointer and never look inside
  // it.
  zyn::ReactionState* CreateAndReset(zyn::Instance&) override {
    ++creates;
    current = reinterpret_cast<zyn::ReactionState*>(&storage);
    return current;
  }
  // Clearing `current` makes a later `Find` report no state, as after a real release.
  void Free(zyn::Instance&) override {
    ++frees;
    current = nullptr;
  }
  std::span<std::byte> StateList(zyn::Instance&) override { return states; }
  std::span<std::byte> ReactionList(zyn::Instance&) override { return reactions; }

  bool canHaveComponent = true;
  bool hasComponent = false;
  int ensures = 0;
  int creates = 0;
  int frees = 0;
  zyn::ReactionState* current = nullptr;
  alignas(16) unsigned char storage[16] = {};
  // An id of -1 means unnumbered. The highest id here is 1, so records 2 and 3 are expected to
  // become 2 and 3; in the reaction list below, {-1, 0} becomes {1, 0}.
  std::vector<std::byte> states =
      TaggedRecords(zyn::kStateRecordSize, zyn::kStateRecordTag, {0, 1, -1, -1});
  std::vector<std::byte> reactions = TaggedRecords(zyn::kReactionRecordSize, zyn::kReactionRecordTag, {-1, 0});
};

// Member order matters: `host` must exist before `useHost` registers it, and `world` before
// `crate` is added to it.
struct ReactionScene {
  ::test::InstanceWorld world;
  FakeReactionHost host;
  zyn::ScopedService<zyn::ReactionStateHost> useHost{zyn::ReactionStateHostSlot(), host};
  zyn::Instance& crate = world.Add(4);
};

TEST(EnsureReactionState, MakesTheStateOnceAndNumbersBothLists) {
  ReactionScene scene;
  zyn::ReactionState* state = zyn::EnsureReactionState(scene.crate);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(scene.host.creates, 1);
  EXPECT_EQ(IdAt(scene.host.states, zyn::kStateRecordSize, 2), 2);
  EXPECT_EQ(IdAt(scene.host.states, zyn::kStateRecordSize, 3), 3);
  EXPECT_EQ(IdAt(scene.host.reactions, zyn::kReactionRecordSize, 0), 1);

  // A designer's later -1 is left alone: numbering runs only when the state is made.
  const int16_t unnumbered = -1;
  // Byte 2 of the list is the id of the first record, which was 0 until now.
  std::memcpy(scene.host.states.data() + 2, &unnumbered, sizeof(unnumbered));
  EXPECT_EQ(zyn::EnsureReactionState(scene.crate), state);
  EXPECT_EQ(scene.host.creates, 1);
  EXPECT_EQ(IdAt(scene.host.states, zyn::kStateRecordSize, 0), -1);
}

TEST(EnsureReactionState, AtTeardownFreesTheStateAndMakesNothing) {
  ReactionScene scene;
  zyn::EnsureReactionState(scene.crate);
  // Set only after the first call has made a state, so that the second has one to free.
  zyn::GetObjectComponent(&scene.crate)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  EXPECT_EQ(zyn::EnsureReactionState(scene.crate), nullptr);
  EXPECT_EQ(scene.host.frees, 1);
  EXPECT_EQ(scene.host.creates, 1);
  // The single count is from the first call: at teardown the component isn't even asked for.
  EXPECT_EQ(scene.host.ensures, 1);
}

TEST(EnsureReactionState, AnInstanceThatCannotHaveTheComponentGetsNoState) {
  ReactionScene scene;
  scene.host.canHaveComponent = false;
  EXPECT_EQ(zyn::EnsureReactionState(scene.crate), nullptr);
  EXPECT_EQ(scene.host.creates, 0);
  // The lists keep their -1 entries, because numbering depends on a state having been made.
  EXPECT_EQ(IdAt(scene.host.states, zyn::kStateRecordSize, 2), -1);
}

}  // namespace
