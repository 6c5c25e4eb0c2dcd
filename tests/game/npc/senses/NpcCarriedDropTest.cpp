// An NPC lets go of the object it carries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcCarriedObjects.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

constexpr zyn::EventId kDroppedFree = 0x293EC205u;
constexpr zyn::EventId kDroppedByNpc = zyn::MakeEventId("ObjectDroppedByNpc");

/// Records each step and the object it was given; a composite object has the listed pieces.
class RecordedCarry final : public NpcCarriedObjects {
 public:
  void ReleaseCarryLink(NpcComponent&, zyn::Instance& object) override { Note("release", object); }
  void LetGo(zyn::Instance& object, zyn::Instance&) override { Note("letgo", object); }
  // Fills at most capacity entries and returns how many were written. With an empty list it
  // returns 0, and the drop then treats the object as a single whole and sends the event to it.
  uint32_t Pieces(zyn::Instance&, zyn::Instance** out, uint32_t capacity) override {
    uint32_t n = 0;
    for (; n < pieces.size() && n < capacity; ++n) out[n] = pieces[n];
    return n;
  }
  void RecordDrop(zyn::Instance& object, zyn::Instance&) override { Note("drop", object); }
  void Note(const char* step, const zyn::Instance& object) {
    steps.push_back(step);
    objects.push_back(&object);
  }
  std::vector<zyn::Instance*> pieces;
  std::vector<std::string> steps;
  std::vector<const zyn::Instance*> objects;
};

/// Counts one event on one instance as it is sent.
class Heard final : public zyn::EventListener {
 public:
  // The immediate flag makes the count rise during the send, so a test can read it right after the
  // drop without running an event queue.
  Heard(zyn::EventId id, const zyn::Instance& on) : EventListener(id, &on, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
  int count = 0;
};

class NpcCarriedDropTest : public ::testing::Test {
 protected:
  test::NpcWorld world;
  RecordedCarry carry;
  // Stands between carry and the NPC because members are built in order: the recorder must exist
  // before it is installed, and it is in place when the NPC spawns.
  zyn::ScopedService<NpcCarriedObjects> useCarry{NpcCarriedObjectsSlot(), carry};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  zyn::Instance& crate = world.AddInstance(20, {0, 0, 0, 0});
};

TEST_F(NpcCarriedDropTest, AHeldObjectIsLetGoToldAndBookedOnce) {
  ASSERT_NE(npc, nullptr);
  Heard free(kDroppedFree, crate);
  Heard dropped(kDroppedByNpc, crate);
  npc->carriedObject = crate.handle;
  npc->carriesAttached = true;
  npc->DropCarriedObject();
  EXPECT_EQ(carry.steps, (std::vector<std::string>{"release", "letgo", "drop"}));
  EXPECT_EQ(carry.objects, (std::vector<const zyn::Instance*>(3, &crate)));
  EXPECT_EQ(free.count, 1);
  EXPECT_EQ(dropped.count, 1);
  EXPECT_FALSE(npc->carriedObject.IsSet());
  // The first drop cleared the handle, so this call finds nothing carried and adds no step to the
  // three.
  npc->DropCarriedObject();
  EXPECT_EQ(carry.steps.size(), 3u) << "nothing carried any more";
}

TEST_F(NpcCarriedDropTest, ACompositeTellsEachPieceAndALooseObjectIsOnlyBooked) {
  ASSERT_NE(npc, nullptr);
  zyn::Instance& lid = world.AddInstance(21, {0, 0, 0, 0});
  zyn::Instance& box = world.AddInstance(22, {0, 0, 0, 0});
  carry.pieces = {&lid, &box};
  Heard whole(kDroppedFree, crate);
  Heard lidHeard(kDroppedFree, lid);
  Heard boxHeard(kDroppedFree, box);
  npc->carriedObject = crate.handle;
  npc->carriesAttached = true;
  npc->DropCarriedObject();
  EXPECT_EQ(whole.count, 0) << "a composite's pieces are told, not the whole";
  EXPECT_EQ(lidHeard.count, 1);
  EXPECT_EQ(boxHeard.count, 1);

  carry.steps.clear();
  Heard dropped(kDroppedByNpc, crate);
  npc->carriedObject = crate.handle;
  // The pieces are still listed, but without the attached flag the letgo step is skipped and the
  // NPC's drop event is not sent.
  npc->carriesAttached = false;
  npc->DropCarriedObject();
  EXPECT_EQ(carry.steps, (std::vector<std::string>{"release", "drop"}));
  EXPECT_EQ(dropped.count, 0);
}

}  // namespace
