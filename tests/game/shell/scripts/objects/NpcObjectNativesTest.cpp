// An NPC's script object posts the NPC's control event once until it is cleared, handing the
// value's second word as the control word first; an object whose instance is not flagged an
// NPC, or one without an NPC component, does nothing.
#include "game/shell/scripts/objects/NpcObjectNatives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Each test spawns instances in an NpcWorld, binds a script object of a small assembled type to
// one of them and calls the natives through their thunks, then reads the component's raised flag
// and control word. Arguments are 32-bit words, and a script value travels as the address of a
// block on the script heap. The fixture holds those blocks and the object references until its
// destructor.
constexpr uint32_t kNpcObjectType = 7831;

class NpcObjectNativesTest : public ScriptTypeTest {
 protected:
  NpcObjectNativesTest() {
    types.emplace(Assemble("type npcbound " + std::to_string(kNpcObjectType) +
                           "\n  package gpk \"test/npcobject\"\n  membersize 4\nend\n"));
  }
  // The held objects were built from a type found in types, so their references are dropped before
  // the types are reset.
  ~NpcObjectNativesTest() override {
    for (void* block : blocks) zyn::ScriptFree(block);
    held.clear();
    types.reset();
  }
  zyn::NsInstance* ObjectOn(zyn::Instance& instance) {
    auto* object = new zyn::NsInstance(types->Find(kNpcObjectType));
    held.emplace_back(object);
    object->BindInstance(&instance);
    return object;
  }
  /// A two-word value {0, second}, where script values lie.
  uint32_t Value(uint32_t second) {
    auto* block = static_cast<uint32_t*>(zyn::ScriptAlloc(2 * sizeof(uint32_t)));
    block[0] = 0;
    block[1] = second;
    blocks.push_back(block);
    return zyn::Ptr32<uint32_t>(block).Word();
  }
  // A position that is not in the table calls nothing and reports no failure. The result pointer
  // is null, so this helper suits natives that return nothing.
  void Call(zyn::ScriptObject* self, uint16_t position, std::vector<uint32_t> arguments = {}) {
    for (const zyn::BuiltNative& native : NpcObjectNatives())
      if (native.position == position) native.thunk(self, static_cast<uint32_t>(arguments.size()), arguments.data(), nullptr);
  }

  NpcWorld world;
  std::optional<LoadedScriptTypes> types;
  std::vector<zyn::GCObjectRef> held;
  std::vector<void*> blocks;
};

TEST_F(NpcObjectNativesTest, TheControlEventIsPostedOnceUntilClearedWithTheWordFirst) {
  NpcComponent* npc = world.Spawn(30, {0.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_NE(npc, nullptr);
  npc->instance->flags |= zyn::Instance::kNpcFlag;
  zyn::NsInstance* object = ObjectOn(*npc->instance);

  // The word 0 is a null address here, not a value whose words are zero.
  Call(object, 1, {0});
  EXPECT_FALSE(npc->raised) << "a missing value does nothing";
  Call(object, 1, {Value(0x51u)});
  EXPECT_TRUE(npc->raised);
  EXPECT_EQ(npc->scriptControlWord, 0x51u);
  Call(object, 0);
  // The flag is still set from the earlier calls, so it is lowered by hand to make a second post
  // visible.
  npc->raised = false;
  Call(object, 0);
  EXPECT_TRUE(npc->raised) << "posted again once cleared";
  EXPECT_EQ(npc->scriptControlWord, 0x51u) << "native 0 leaves the word";
}

TEST_F(NpcObjectNativesTest, AnInstanceNotFlaggedAnNpcOrWithoutItsComponentIsLeftAlone) {
  NpcComponent* npc = world.Spawn(31, {0.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_NE(npc, nullptr);
  // The component stays in place, so the flag alone decides this half; the second half sets the
  // flag on an instance that has no component.
  npc->instance->flags &= static_cast<uint16_t>(~zyn::Instance::kNpcFlag);
  zyn::NsInstance* unflagged = ObjectOn(*npc->instance);
  Call(unflagged, 0);
  Call(unflagged, 1, {Value(7)});
  EXPECT_FALSE(npc->raised);
  EXPECT_EQ(npc->scriptControlWord, 0u);

  zyn::Instance& plain = world.AddInstance(32, {0.0f, 0.0f, 0.0f, 0.0f});
  plain.flags |= zyn::Instance::kNpcFlag;
  Call(ObjectOn(plain), 1, {Value(7)});  // no component: nothing to touch
  Call(nullptr, 0);
}

}  // namespace
}  // namespace test
