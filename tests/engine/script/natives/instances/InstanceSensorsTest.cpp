// The instance-sensor framework and the online objects' notices: entries and exits of live
// instances with script objects, one-shot sensors, threads that end with their sensor, and
// notices queued from other threads raised by the script update.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/instances/InstanceSensors.h"
#include "engine/script/natives/online/OnlineObjects.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// Instance script objects are the ones listed.
class InstanceObjects final : public ScriptOwnerKinds {
 public:
  bool IsGameObject(const ScriptObject&) override { return true; }
  bool InstanceIntroId(const ScriptObject& object, int32_t* id) override {
    // An unlisted object answers false and leaves the id untouched, which makes it a script object
    // that belongs to no instance.
    if (instances.count(&object) == 0) return false;
    *id = 1;
    return true;
  }
  bool UnitId(const ScriptObject&, int32_t*) override { return false; }
  uint16_t DesignatedPackage() override { return 0; }
  std::set<const ScriptObject*> instances;
};

// Inside while the instance's intro id is in `inside`; records each report.
class SetSensor final : public ScriptInstanceSensorInst {
 public:
  SetSensor(bool enter, bool leave, bool once) : ScriptInstanceSensorInst(enter, leave, once, true, "probe") {}
  // Records the id before answering, so `tested` also names instances that were found outside.
  // This lets a test tell "tested and outside" from "never tested".
  bool Test(Instance& instance) override {
    tested.insert(instance.uniqueId);
    return inside.count(instance.uniqueId) != 0;
  }
  void SendEvent(ScriptObject* target, bool entered) override { reports.push_back({target, entered}); }
  std::set<uint32_t> inside;
  std::set<uint32_t> tested;
  std::vector<std::pair<ScriptObject*, bool>> reports;
};

constexpr const char* kObjects = R"(
type corebase 7861
  package core "code/game/script/core/core"
end
type olbase 7862
  package game "code/game/script/game/game"
  membersize 8
  member int heard 4
  handler OnSignin
)";

// The thirteen empty methods N0 to N12 take places 0 to 12 of this type's own methods, so OnSignin
// follows at 13 while being handler 0. Its body adds 1 to the member at offset 4.
std::string OnlineSource() {
  std::string text = kObjects;
  for (int k = 0; k < 13; ++k) text += "  method N" + std::to_string(k) + "\n  endmethod\n";
  text += R"(  method OnSignin handler 0
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    ret
  endmethod
end
)";
  return text;
}

class InstanceSensorsTest : public ::test::ScriptTypeTest {
 protected:
  InstanceSensorsTest() : types_((RegisterNativeScriptTypes(), Assemble(OnlineSource()))) {}
  ~InstanceSensorsTest() override {
    // Components and held references go first so that nothing keeps the objects. The update then
    // ends the threads of sensors the test has released, the rest are detached, and only after the
    // collection are the native types unregistered.
    for (Instance* instance : scripted_) RemoveScriptComponent(instance->handle.slotIndex);
    held_.clear();
    RealScriptManager().Update(0.0f);  // threads of gone sensors end
    RealScriptManager().DetachAllThreads();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
  // A live instance whose script component holds an object (an instance script object or not).
  Instance& Scripted(uint32_t introId, bool instanceObject = true) {
    Instance& instance = world_.Add(introId);
    ScriptComponent* component = AddScriptComponent(instance.handle.slotIndex, instance.handle.uniqueId);
    held_.emplace_back(types_.Find(7861)->CreateObject());
    // The object is referenced by both the component and held_, which is why teardown has to drop
    // both.
    component->object.Assign(held_.back().Get());
    if (instanceObject) kinds.instances.insert(component->Object());
    scripted_.push_back(&instance);
    return instance;
  }

  InstanceObjects kinds;
  // Refers to kinds and is declared after it, so it is destroyed first.
  ScopedService<ScriptOwnerKinds> useKinds{ScriptOwnerKindsSlot(), kinds};
  ::test::InstanceWorld world_;
  LoadedScriptTypes types_;
  std::vector<GCObjectRef> held_;
  std::vector<Instance*> scripted_;
};

TEST_F(InstanceSensorsTest, EntriesAndExitsAreReportedAsTheFlagsSay) {
  Scripted(10);
  Scripted(11);
  Scripted(12, false);  // not an instance script object: tracked, never told
  world_.Add(13);       // no script object: never tested
  RCObjectRef<SetSensor> sensor(new SetSensor(true, false, false));
  sensor->SetAnchor(new MarkerAnchor(1));
  sensor->inside = {10, 12, 13};
  RealScriptManager().Update(0.0f);
  // Instance 10 is told and 12 is only tracked, while 13 is in the set but never tested: one
  // report, two inside.
  EXPECT_EQ(sensor->reports.size(), 1u);
  EXPECT_EQ(sensor->InsideCount(), 2u);
  // Instance 10 leaves and 12 stays. The sensor was made with its leave flag false, so the count
  // drops but no report is added.
  sensor->inside = {12};
  RealScriptManager().Update(0.0f);
  EXPECT_EQ(sensor->reports.size(), 1u) << "leaving without notify-on-leave is silent";
  EXPECT_EQ(sensor->InsideCount(), 1u);
  sensor->inside = {10, 12};
  RealScriptManager().Update(0.0f);
  ASSERT_EQ(sensor->reports.size(), 2u) << "re-entering is reported again";
  EXPECT_TRUE(sensor->reports[1].second);
  sensor->SetAnchor(nullptr);
  // The set is now empty, so a poll would bring the count to 0; it stays at 2 because none takes
  // place.
  sensor->inside = {};
  RealScriptManager().Update(0.0f);
  EXPECT_EQ(sensor->InsideCount(), 2u) << "no anchor: no polling";
}

TEST_F(InstanceSensorsTest, AOneShotSensorReportsTheFirstEntryThenStops) {
  Scripted(20);
  Scripted(21);
  RCObjectRef<SetSensor> sensor(new SetSensor(true, true, true));
  sensor->SetAnchor(new MarkerAnchor(1));
  sensor->inside = {20, 21};
  RealScriptManager().Update(0.0f);
  // Both instances are inside in the same update, yet only one is reported: the sensor stops in
  // the middle of the walk, not at its end.
  EXPECT_EQ(sensor->reports.size(), 1u);
  EXPECT_EQ(sensor->enabled, 0);
  sensor->inside = {};
  // The leave flag is set and both instances are now outside, but the disabled sensor reports
  // nothing.
  RealScriptManager().Update(0.0f);
  EXPECT_EQ(sensor->reports.size(), 1u);
}

TEST_F(InstanceSensorsTest, TheReachLimitsTheWalkAndLeavesWhatFallsOutside) {
  Scripted(30).position = {1, 0, 0, 0};
  Instance& far = Scripted(31);
  far.position = {0, 5, 0, 0};
  RCObjectRef<SetSensor> sensor(new SetSensor(true, true, false));
  sensor->SetAnchor(new MarkerAnchor(1));  // no loaded unit holds it: the origin
  sensor->inside = {30, 31};
  // From the origin, instance 30 lies at distance 1 and 31 at distance 5, so a reach of 2 admits
  // only the first.
  sensor->SetReach(2.0f);
  RealScriptManager().Update(0.0f);
  EXPECT_EQ(sensor->tested, (std::set<uint32_t>{30})) << "the far instance is never tested";
  EXPECT_EQ(sensor->InsideCount(), 1u);
  // Instance 30 is still in the `inside` set, so its exit comes from the negative reach and not
  // from the sensor's own test.
  sensor->SetReach(-1.0f);
  RealScriptManager().Update(0.0f);
  // One entry and one exit; the assertion guards the index on the next line.
  ASSERT_EQ(sensor->reports.size(), 2u);
  EXPECT_FALSE(sensor->reports[1].second) << "no reach: what was inside leaves";
}

TEST_F(InstanceSensorsTest, ASensorsThreadEndsAtTheUpdateAfterItGoes) {
  const uint32_t before = RealScriptManager().ThreadCount();
  RCObjectRef<SetSensor> sensor(new SetSensor(true, true, false));
  // Construction alone starts the thread; this sensor has no anchor yet.
  EXPECT_EQ(RealScriptManager().ThreadCount(), before + 1);
  // Drops the only reference. The thread is not ended here but by the update that follows.
  sensor = RCObjectRef<SetSensor>();
  RealScriptManager().Update(0.0f);
  EXPECT_EQ(RealScriptManager().ThreadCount(), before);
}

TEST_F(InstanceSensorsTest, OnlineNoticesFromOtherThreadsWaitForTheScriptUpdate) {
  ScriptType* online = types_.Find(7862);
  ASSERT_NE(online, nullptr);
  GCObjectRef held(online->CreateObject());
  auto* object = static_cast<NsOLBase*>(held.Get());
  // After Init() the object is counted among the online objects, which the notices below reach.
  object->Init();
  EXPECT_EQ(CountOnlineObjects(), 1u);
  std::thread listener([] { QueueOnlineSigninChanged(); });
  // Joined before anything is read, so the notice is surely queued and the 0 below shows waiting,
  // not a race.
  listener.join();
  auto heard = [&] {
    int32_t count;
    // Reads the script member `heard`, declared at offset 4 of the object's members.
    memcpy(&count, object->Members() + 4, sizeof count);
    return count;
  };
  EXPECT_EQ(heard(), 0) << "nothing runs on the listener's thread";
  RealScriptManager().Update(0.0f);
  EXPECT_EQ(heard(), 1);
  // Called directly, the notice runs the handler at once, with no update in between.
  NotifyOnlineSigninChanged();
  EXPECT_EQ(heard(), 2);
}

}  // namespace
}  // namespace zyn::test
