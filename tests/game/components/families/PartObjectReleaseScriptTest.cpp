// A part object's release tells its script object first, through the instance script's fixed
// event, once per release and before the parts let go; an object without a script object, or
// with a script component holding none, releases without a call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/ScriptComponent.h"
#include "engine/script/natives/instances/InstanceScript.h"
#include "engine/script/values/ScriptObject.h"
#include "game/components/families/partobject/PartObjectData.h"
#include "game/components/families/partobject/PartObjectState.h"
#include "game/components/families/partobject/PartObjectTriggers.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace zyn {
namespace part_object_release_script_test {

// Must stay equal to the number on the type line in Types(), because the tests find the assembled
// type by this id.
constexpr uint32_t kCrateType = 8301;

std::string Types() {
  return R"(
type crate 8301
  package game "code/game/script/game/game"
  membersize 8
  member int heard 4
end
)";
}

/// Records each fixed event it is asked to call, with whether the object had let go by then.
class RecordingScript final : public InstanceScript {
 public:
  // Reads the state during the call, so the entry keeps what was true at that moment; a check made
  // after the release would see Released() in either order. With no state set it records false.
  void CallFixedEvent(ScriptObject& object) override {
    calls.push_back({&object, state != nullptr && state->Released()});
  }
  struct Call {
    ScriptObject* object;
    bool releasedAlready;
  };
  std::vector<Call> calls;
  // Borrowed, and pointed at the fixture's state_ by its constructor; a release run on another
  // state is not reflected in releasedAlready.
  const PartObjectState* state = nullptr;
};

PartTriggerAction ReleaseAction() {
  PartTriggerAction action = {};
  action.kind = PartTriggerAction::kRelease;
  action.releaseAnim = 255;
  action.armedAnim = 255;
  return action;
}

class PartObjectReleaseScriptTest : public ::test::ScriptTypeTest {
 protected:
  PartObjectReleaseScriptTest() : types_(Assemble(Types())) {
    ConstructRigidbodyComponentArray();
    definition_.head = {0, static_cast<uint16_t>(kPartObjectFamily), ObjectFamilyTag::kTag};
    state_.definition = &definition_;
    script_.state = &state_;
  }
  // The order matters: the attached script objects are let go first and then collected here,
  // because members such as types_ are destroyed only after this body ends.
  ~PartObjectReleaseScriptTest() override {
    scripted_.Release();
    gc.FullCollect();  // while the types live
    ConstructRigidbodyComponentArray();
  }

  ::test::QuietMultibodyClient physicsClient_;
  // Declared after the client it installs, so that it is destroyed before that client; useScript_
  // and script_ keep the same order.
  ScopedService<MultibodySystem> useClient_{MultibodyClientSlot(), physicsClient_};
  RecordingScript script_;
  ScopedService<InstanceScript> useScript_{InstanceScriptSlot(), script_};
  ::test::InstanceWorld world_;
  ::test::LoadedScriptTypes types_;
  ::test::ScriptedInstances scripted_;
  PartObjectDefinition definition_ = {};
  PartObjectState state_;
};

TEST_F(PartObjectReleaseScriptTest, TheScriptHearsTheReleaseOnceBeforeThePartsLetGo) {
  Instance& fence = world_.Add(4001);
  ASSERT_NE(types_.Find(kCrateType), nullptr);
  ScriptObject* script = scripted_.Attach(fence, *types_.Find(kCrateType));
  const PartTriggerAction action = ReleaseAction();
  // An action of kind kRelease releases within this call, so no processing step is needed before
  // the checks.
  FireTrigger(fence, state_, action, false, 1000);
  ASSERT_TRUE(state_.Released());
  ASSERT_EQ(script_.calls.size(), 1u);
  EXPECT_EQ(script_.calls[0].object, script);
  EXPECT_FALSE(script_.calls[0].releasedAlready) << "the script hears it before the parts fly";
  FireTrigger(fence, state_, action, false, 2000);
  EXPECT_EQ(script_.calls.size(), 1u) << "a released object does not release again";
}

TEST_F(PartObjectReleaseScriptTest, AnObjectWithoutAScriptObjectReleasesSilently) {
  Instance& bare = world_.Add(4002);
  Instance& emptyScript = world_.Add(4003);
  // This instance gets the component but no Attach, so its component holds no object; bare does
  // not even have the component.
  ASSERT_NE(AddScriptComponent(emptyScript.handle.slotIndex, emptyScript.handle.uniqueId), nullptr);
  const PartTriggerAction action = ReleaseAction();
  for (Instance* object : {&bare, &emptyScript}) {
    // A fresh state for each object, since one that is already released would not release again
    // and the second round would prove nothing.
    PartObjectState state;
    state.definition = &definition_;
    ReleasePartObject(*object, state, action, 1000);
    EXPECT_TRUE(state.Released()) << object->handle.uniqueId;
  }
  EXPECT_TRUE(script_.calls.empty());
  RemoveScriptComponent(emptyScript.handle.slotIndex);
}

}  // namespace part_object_release_script_test
}  // namespace zyn
