// A unit's runnable values through the game's services: they land in the persistent
// variables under the name alone or the name with its owner, where saves keep them.

#include "game/shell/scripts/GameRunnableServices.h"

#include <gtest/gtest.h>

#include "engine/core/symbols/Symbol.h"
#include "engine/instance/units/UnitData.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "engine/world/frame/Runnable.h"
#include "engine/world/frame/RunnableServices.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace game_runnable_services_test {

constexpr int32_t kOwner = -9;  // an owner word keeps its sign in the key

class GameRunnableServicesTest : public testing::Test {
 protected:
  GameRunnableServicesTest() {
    Symbol::FromName(flag_, "runnable_flag", true);
    Symbol::FromName(count_, "runnable_count", true);
    Symbol::FromName(speed_, "runnable_speed", true);
  }
  ~GameRunnableServicesTest() override { DestroyPersistentVariableStore(); }

  // A level unit whose own lists set a global flag, an owned count, then a global speed.
  packer::UnitSource Unit() const {
    packer::UnitSource unit;
    unit.unitId = 12;
    unit.variables = packer::VariableListSource{
        .values = {{.name = flag_.Id(), .kind = 0, .intValue = 1},
                   {.name = count_.Id(), .kind = 1, .intValue = -7, .owned = true, .owner = static_cast<uint32_t>(kOwner)}}};
    unit.values = std::vector<packer::VariableValueSource>{{.name = speed_.Id(), .kind = 2, .floatValue = 0.5f},
                                                            {.name = flag_.Id(), .kind = 0, .intValue = 0}};
    return unit;
  }

  Symbol flag_, count_, speed_;
  ScopedService<RunnableServices> useGame_{RunnableServicesSlot(), GetGameRunnableServices()};
};

TEST_F(GameRunnableServicesTest, AUnitsValuesAreKeptInThePersistentVariables) {
  ::test::PlacedLayout placed{packer::LayOutUnitData(Unit())};
  PersistentVariableStore& store = GetPersistentVariableStore();
  store.Set(PersistentTable::kInt, PersistentVariableKey::Global(count_.Id()), 5);  // another owner's, untouched
  Runnable::ApplyToUnit(nullptr, *placed.As<UnitData>(0), static_cast<uint32_t>(placed.size()));

  EXPECT_FALSE(store.GetBool(PersistentVariableKey::Global(flag_.Id()))) << "the value list's later value wins";
  EXPECT_EQ(store.GetInt(PersistentVariableKey::Numbered(PersistentVariableKey::kNumber, count_.Id(), kOwner)), -7);
  EXPECT_EQ(store.GetInt(PersistentVariableKey::Global(count_.Id())), 5);
  EXPECT_EQ(store.GetFloat(PersistentVariableKey::Global(speed_.Id())), 0.5f);
  EXPECT_EQ(store.Count(PersistentTable::kBool), 1u);
  EXPECT_EQ(store.Count(PersistentTable::kInt), 2u);
  EXPECT_EQ(store.Count(PersistentTable::kFloat), 1u);
}

}  // namespace game_runnable_services_test
}  // namespace zyn
