// Markup touches: the owners of the live markup values that name the touched markup hear it
// (an instance's or a unit's script object through its touched and released events), the engine event
// names who touched what, and values made and destroyed keep the live list right.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "tests/engine/script/FakeWorldHandles.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// The member the events count into and their two handler rows.
constexpr const char* kHearingMembers = R"(  membersize 8
  member int heard 4
  handler OnTouched
  handler OnReleased
)";

// The touched and released events (handler rows 0 and 1), adding 1 and 100 to the member.
std::string TouchEvents() {
  // One sum holds both counts: releases in the hundreds and touches below them. Two touches and
  // one release give 1 + 1 + 100 = 102, readable as long as there are fewer than 100 touches.
  return ::test::CountingHandler("OnTouched", 0, 1) + ::test::CountingHandler("OnReleased", 1, 100);
}

// The instance base: natives 0-64, plain methods 65-86, then the touched (87) and released
// (88) events; the unit base: plain methods 0-4, then its touched (5) and released (6) events.
std::string TouchTypes() {
  std::string text = R"(
type corebase 7811
  package core "code/game/script/core/core"
end
type gamebase 7812
  package game "code/game/script/game/game"
  base 7811
end
type instance 7813
  package game "code/game/script/game/game"
  base 7812
)" + std::string(kHearingMembers);
  // 65 natives and 22 plain methods fill positions 0 to 86, which puts OnTouched at 87 and
  // OnReleased at 88. Changing either loop bound moves both events.
  for (int k = 0; k < 65; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  for (int k = 65; k < 87; ++k) text += "  method M" + std::to_string(k) + "\n  endmethod\n";
  text += TouchEvents() + R"(end
type unit 7814
  package game "code/game/script/game/game"
  base 7812
)" + kHearingMembers;
  // The unit type has just five methods ahead of its events, so a touch sent by the instance's
  // positions would miss them.
  for (int k = 0; k < 5; ++k) text += "  method U" + std::to_string(k) + "\n  endmethod\n";
  return text + TouchEvents() + "end\n";
}

// Objects in the sets are instance and unit script objects.
class ListedOwnerObjects final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject&) override { return true; }
  // What an object is depends on the set it was put into, not on its script type. An object in
  // neither set is nobody's.
  bool InstanceIntroId(const ScriptObject& object, int32_t* id) override { return Listed(objects, object, id); }
  bool UnitId(const ScriptObject& object, int32_t* id) override { return Listed(units, object, id); }
  uint16_t DesignatedPackage() override { return 0; }
  std::set<const ScriptObject*> objects;
  std::set<const ScriptObject*> units;

 private:
  static bool Listed(const std::set<const ScriptObject*>& set, const ScriptObject& object, int32_t* id) {
    if (set.count(&object) == 0) return false;
    // A caller that only asks what kind the object is may pass no id; otherwise each listed object
    // reports id 1.
    if (id != nullptr) *id = 1;
    return true;
  }
};

struct SentTouch {
  uint32_t eventId;
  uint32_t markupId;
  uint8_t began;
};
// Global because the instances take a plain function as their handler, which can't carry a
// fixture. The constructor empties it for each test.
std::vector<SentTouch> g_sent;

void RecordTouch(Instance*, uint32_t id, const void* data) {
  // An event without data is still recorded, with the markup id and the began flag left at 0.
  MarkupTouchPayload payload{};
  if (data != nullptr) memcpy(&payload, data, sizeof payload);
  g_sent.push_back({id, payload.markupId, payload.began});
}

// Hears the touch events sent to no instance.
class UnitTouchListener final : public EventListener {
 public:
  // The tests read the list right after the touch, with no event update in between, so the
  // listener has to be called during the send itself.
  explicit UnitTouchListener(const char* name) : EventListener(name, nullptr, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(EventId id, Msg*) override { heard.push_back(id); }
  std::vector<EventId> heard;
};

class MarkupTouchesTest : public ::test::ScriptTypeTest {
 protected:
  static constexpr uint32_t kInstanceType = 7813;
  static constexpr uint32_t kUnitType = 7814;

  MarkupTouchesTest() : types_((RegisterNativeScriptTypes(), Assemble(TouchTypes()))) {
    // Must run before a test makes a listener or sends a touch, and both happen in the test bodies
    // after this constructor.
    InitEventSystem();
    g_sent.clear();
    // Markup id 9 is the one that values made with Value(9, ...) name. The fake world handles
    // return this same markup when one is looked up.
    data_.markupId = 9;
    markup_.data = &data_;
    handles_.found = &markup_;
  }
  ~MarkupTouchesTest() override {
    // Values go before the blocks they were constructed from, and the owners are released last. A
    // value that a test already destroyed is destroyed again here, which does nothing.
    for (uint8_t* value : values_) {
      descriptor_->Destroy(value);
      ScriptFree(value);
    }
    for (void* block : blocks_) ScriptFree(block);
    held_.clear();
    gc.FullCollect();  // while their types live
    UnregisterNativeScriptTypes();
  }
  ScriptObject* Owner() {
    ScriptObject* object = Make(kInstanceType);
    // This entry is what makes the object an instance's object. Make() alone leaves it unlisted,
    // as the stranger in the unit test needs.
    kinds_.objects.insert(object);
    return object;
  }
  ScriptObject* UnitOwner() {
    ScriptObject* object = Make(kUnitType);
    kinds_.units.insert(object);
    return object;
  }
  ScriptObject* Make(uint32_t typeId) {
    held_.emplace_back(types_.Find(typeId)->CreateObject());
    auto* object = static_cast<ScriptObject*>(held_.back().Get());
    // The counts are compared with sums starting from 0, so the members have to be set up before
    // the first event adds to them.
    object->InitMembers();
    return object;
  }
  // A global markup value naming `markupId`, held by `owner`.
  uint8_t* Value(uint32_t markupId, ScriptObject* owner) {
    auto* initial = static_cast<uint8_t*>(ScriptAlloc(8));
    const uint32_t words[2] = {1, markupId};  // global flag, id
    memcpy(initial, words, sizeof words);
    // The block is kept until the fixture ends and not freed after Construct, because the value
    // may go on referring to it.
    blocks_.push_back(initial);
    auto* value = static_cast<uint8_t*>(ScriptAlloc(sizeof(MarkupHandleValue)));
    descriptor_->Construct(value, initial);
    // Attach is what gives the value its owner. Without it the value still joins the live list but
    // has nobody to tell.
    if (owner != nullptr) descriptor_->Attach(value, owner, nullptr);
    values_.push_back(value);
    return value;
  }
  static int32_t Heard(ScriptObject* object) {
    int32_t heard = 0;
    memcpy(&heard, object->Members() + 4, sizeof heard);
    return heard;
  }

  FakeHandles handles_;
  // The fakes are declared before their scoped services, so each service leaves its slot before
  // the fake behind it is destroyed.
  ScopedService<ScriptWorldHandles> useHandles_{ScriptWorldHandlesSlot(), handles_};
  ListedOwnerObjects kinds_;
  ScopedService<ScriptOwnerKinds> useKinds_{ScriptOwnerKindsSlot(), kinds_};
  ::test::InstanceWorld world_;
  LoadedScriptTypes types_;
  RCObjectRef<NativeScriptType> descriptor_{NewTableNativeType(::test::NativeRowOf("NtMarkup"))};
  MarkupData data_{};
  Markup markup_;
  std::vector<GCObjectRef> held_;
  std::vector<uint8_t*> values_;
  std::vector<void*> blocks_;
};

TEST_F(MarkupTouchesTest, OwnersOfValuesNamingTheMarkupHearTouchesAndReleases) {
  Instance& gate = world_.Add(900, &RecordTouch);
  Instance& player = world_.Add(901);
  // This flag alone decides between the two event names: a toucher that has it sends
  // "MarkupTouched", any other sends "MarkupTouchedByOther".
  player.flags |= Instance::kPlayerFlag;
  Instance& npc = world_.Add(902);
  // The engine event goes to the markup's owner, so only the gate was given a recording handler.
  markup_.owner = &gate;
  ScriptObject* watcher = Owner();
  ScriptObject* other = Owner();
  Value(9, watcher);
  Value(7, other);          // another markup
  Value(9, nullptr);        // no owner: never told
  OnMarkupTouch(&markup_, &player, true);
  OnMarkupTouch(&markup_, &npc, false);
  // Without a toucher the script owners still hear the touch, but there is nobody to name in an
  // engine event. Hence three calls and only two records.
  OnMarkupTouch(&markup_, nullptr, true);
  EXPECT_EQ(Heard(watcher), 102) << "touched twice (once without toucher), released once";
  EXPECT_EQ(Heard(other), 0);
  ASSERT_EQ(g_sent.size(), 2u) << "no toucher, no engine event";
  EXPECT_EQ(g_sent[0].eventId, MakeEventId("MarkupTouched"));
  EXPECT_EQ(g_sent[0].markupId, 9u);
  EXPECT_EQ(g_sent[0].began, 1);
  EXPECT_EQ(g_sent[1].eventId, MakeEventId("MarkupTouchedByOther"));
  EXPECT_EQ(g_sent[1].began, 0);
}

TEST_F(MarkupTouchesTest, AUnitsScriptObjectHearsThroughTheUnitsEvents) {
  ScriptObject* unit = UnitOwner();
  Value(9, unit);
  // No toucher is passed and the markup has no owner, so only the script path runs in this test.
  OnMarkupTouch(&markup_, nullptr, true);
  OnMarkupTouch(&markup_, nullptr, false);
  OnMarkupTouch(&markup_, nullptr, true);
  EXPECT_EQ(Heard(unit), 102) << "touched twice, released once";
  // The type is the same as that of the unit above and has the same events. The count stays 0
  // because the owner kinds, not the type, decide who is told.
  ScriptObject* stranger = Make(kUnitType);  // neither an instance's nor a unit's
  Value(9, stranger);
  OnMarkupTouch(&markup_, nullptr, true);
  EXPECT_EQ(Heard(stranger), 0);
}

TEST_F(MarkupTouchesTest, AMarkupWithoutOwnerTellsNoInstance) {
  // With no owner instance to receive it, the touch is sent under a second pair of names that end
  // in "_unit".
  UnitTouchListener byPlayer("MarkupTouched_unit");
  UnitTouchListener byOther("MarkupTouchedByOther_unit");
  Instance& player = world_.Add(911);
  player.flags |= Instance::kPlayerFlag;
  OnMarkupTouch(&markup_, &player, true);
  OnMarkupTouch(&markup_, &world_.Add(912), true);
  EXPECT_EQ(byPlayer.heard.size(), 1u);
  EXPECT_EQ(byOther.heard.size(), 1u);
  // Neither a data record nor a unit record means there is no markup id to match, so even a
  // player's touch sends nothing and the count stays at 1.
  Markup bare;  // neither record: ignored
  OnMarkupTouch(&bare, &player, true);
  OnMarkupTouch(nullptr, &player, true);
  EXPECT_EQ(byPlayer.heard.size(), 1u);
}

TEST_F(MarkupTouchesTest, ValuesJoinTheLiveListWhenMadeAndLeaveWhenDestroyed) {
  // The live list is shared by the whole process, so the test compares with the count it found and
  // doesn't assume 0.
  const uint32_t before = LiveMarkupValueCount();
  uint8_t* value = Value(9, Owner());
  Value(9, nullptr);
  EXPECT_EQ(LiveMarkupValueCount(), before + 2);
  descriptor_->Destroy(value);
  EXPECT_EQ(LiveMarkupValueCount(), before + 1);
  descriptor_->Destroy(value);  // a second time: nothing
  EXPECT_EQ(LiveMarkupValueCount(), before + 1);
}

TEST_F(MarkupTouchesTest, TheUnitRecordsIdComesBeforeTheDataRecords) {
  UnitMarkupRecord record{};
  record.markupId = 11;
  // Both records are now present, with ids 11 and 9, and the unit record's wins. Once the pointer
  // is cleared, the lookup falls back to 9.
  markup_.unitRecord = &record;
  uint16_t id = 0;
  ASSERT_TRUE(MarkupTouchId(markup_, id));
  EXPECT_EQ(id, 11);
  markup_.unitRecord = nullptr;
  ASSERT_TRUE(MarkupTouchId(markup_, id));
  EXPECT_EQ(id, 9);
}

}  // namespace
}  // namespace zyn::test
