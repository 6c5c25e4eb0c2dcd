// The game's answers about native values' holders: an instance base object names its bound
// live instance, a unit's script object the unit it was given.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/world/NsUnit.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/shell/scripts/GameScriptOwnerKinds.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

// Builds real script objects from a small tree of script types and asks the game's owner-kinds
// service which instance or unit stands behind each. An answer is a bool, with the id written
// through a pointer. It changes as the object is bound to an instance or given a unit slot. Native
// types must be registered before the script types are loaded, and teardown runs the other way.
constexpr const char* kOwnerTypes = R"(
type corebase 7841
  package core "code/game/script/core/core"
end
type gamebase 7842
  package game "code/game/script/game/game"
  base 7841
end
type instance 7843
  package game "code/game/script/game/game"
  base 7842
end
type unit 7844
  package game "code/game/script/game/game"
  base 7842
end
)";

class GameScriptOwnerKindsTest : public ScriptTypeTest {
 protected:
  GameScriptOwnerKindsTest() {
    zyn::RegisterNativeScriptTypes();
    zyn::ResetStreamUnits();
    types_.emplace(Assemble(kOwnerTypes));
  }
  ~GameScriptOwnerKindsTest() override {
    zyn::ResetStreamUnits();
    // The references go first, then the types, so the full collection finds these objects unheld
    // while their native types are still registered.
    held_.clear();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }
  zyn::ScriptObject* Make(uint32_t typeId) {
    // The reference in held_ keeps the object alive across collections; the raw pointer returned
    // is good only until the fixture clears held_.
    held_.emplace_back(types_->Find(typeId)->CreateObject());
    return static_cast<zyn::ScriptObject*>(held_.back().Get());
  }

  InstanceWorld world_;
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> held_;
};

TEST_F(GameScriptOwnerKindsTest, InstanceObjectsNameTheirBoundInstanceAndUnitObjectsTheirUnit) {
  zyn::ScriptOwnerKinds& kinds = zyn::GameOwnerKinds();
  auto* object = dynamic_cast<zyn::NsInstance*>(Make(7843));
  ASSERT_NE(object, nullptr);
  int32_t id = -1;
  EXPECT_FALSE(kinds.InstanceIntroId(*object, &id)) << "not bound yet";
  object->BindInstance(&world_.Add(5100));
  EXPECT_TRUE(kinds.InstanceIntroId(*object, &id));
  EXPECT_EQ(id, 5100);
  // 7842 is the base of both 7843 and 7844, so one object serves to test both refusals.
  zyn::ScriptObject* plain = Make(7842);
  EXPECT_FALSE(kinds.InstanceIntroId(*plain, &id)) << "a game object that is no instance base";

  EXPECT_FALSE(kinds.UnitId(*plain, &id)) << "a game object that is no unit object";
  auto* unit = dynamic_cast<zyn::NsUnit*>(Make(7844));
  ASSERT_NE(unit, nullptr);
  EXPECT_FALSE(kinds.UnitId(*unit, &id)) << "not given a unit yet";
  zyn::StreamUnit& slot = zyn::GetStreamUnits()[6];
  // The answer is the slot's unitId, 23, and not its place in the table, 6.
  slot.unitId = 23;
  unit->SetUnit(&slot);
  EXPECT_TRUE(kinds.UnitId(*unit, &id));
  EXPECT_EQ(id, 23);
  unit->SetUnit(nullptr);
  EXPECT_FALSE(kinds.UnitId(*unit, &id)) << "released by its unit";
}

}  // namespace
}  // namespace test
