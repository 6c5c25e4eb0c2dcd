// Unit script objects: a unit's settings name its script class; a name that is no unit class
// (or none at all) gives the default unit script; the object keeps its unit until the unit
// lets it go, and then nothing holds it.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/world/NsUnit.h"
#include "engine/script/UnitScripts.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/world/units/UnitScriptObjects.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace unit_scripts {

// The unit base and a unit class whose first state marks member 4; an instance class beside
// them. The default unit script is the base itself ("unit").
constexpr const char* kUnitTypes = R"(
type corebase 7861
  package core "code/game/script/core/core"
end
type gamebase 7862
  package game "code/game/script/game/game"
  base 7861
end
type unit 7863
  package game "code/game/script/game/game"
  base 7862
  membersize 8
  member int started 4 = 0
end
type dockunit 7864
  package game "code/game/script/game/game"
  base 7863
  membersize 8
  state docked entry Dock
  method Dock kind 2
    member.addr 4
    int 1
    store.w
    ret
  endmethod
end
type instance 7865
  package game "code/game/script/game/game"
  base 7862
end
)";

// A unit's data that is only its settings, in static storage (the settings' words are
// 32-bit pointers).
struct UnitFixture {
  zyn::UnitData data{};
  zyn::UnitSettings settings{};
  char resource[32] = {};
};
UnitFixture g_units[3];

class UnitScriptsTest : public ScriptTypeTest {
 protected:
  UnitScriptsTest() {
    zyn::RegisterNativeScriptTypes();
    zyn::ResetStreamUnits();
    types_.emplace(Assemble(kUnitTypes));
  }
  ~UnitScriptsTest() override {
    zyn::StreamUnit* units = zyn::GetStreamUnits();
    for (int slot = 0; slot < zyn::kStreamUnitSlots; ++slot) zyn::ReleaseUnitScriptObject(units[slot]);
    zyn::ResetStreamUnits();
    zyn::RealScriptManager().DetachAllThreads();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }
  // Stream-unit slot `slot`, loaded as unit `id`, its settings naming `resource` (null: none).
  zyn::StreamUnit& Unit(int slot, int32_t id, const char* resource) {
    UnitFixture& fixture = g_units[slot];
    fixture = UnitFixture{};
    fixture.data.settings = &fixture.settings;
    if (resource != nullptr) {
      strncpy(fixture.resource, resource, sizeof fixture.resource - 1);
      fixture.settings.scriptResource = fixture.resource;
    }
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[slot];
    unit.unitId = id;
    unit.state = zyn::StreamUnit::kLoaded;
    unit.unitData = &fixture.data;
    return unit;
  }
  static zyn::ScriptObject* ObjectOf(const zyn::StreamUnit& unit) {
    return static_cast<zyn::ScriptObject*>(unit.scriptObject);
  }
  static int32_t Started(const zyn::ScriptObject* object) {
    int32_t started = 0;
    memcpy(&started, object->Members() + 4, sizeof started);
    return started;
  }

  std::optional<LoadedScriptTypes> types_;
  zyn::ScopedService<zyn::UnitScriptObjects> useScripts_{zyn::UnitScriptObjectsSlot(), zyn::UnitScripts()};
};

TEST_F(UnitScriptsTest, TheSettingsNameTheClassElseTheDefaultUnitScriptServes) {
  struct Case {
    const char* resource;
    uint32_t expectedType;
    int32_t started;  // what the object's first state left in member 4
  };
  const Case cases[] = {
      {"dockunit", 7864, 1},  // a unit class: made, given its unit, initialised (its state ran)
      {nullptr, 7863, 0},     // no name: the default
      {"instance", 7863, 0},  // a class that is no unit class: the default
      {"nosuchclass", 7863, 0},
      {"", 7863, 0},
  };
  int slot = 0;
  for (const Case& c : cases) {
    zyn::StreamUnit& unit = Unit(slot % 3, 40 + slot, c.resource);
    zyn::CreateUnitScriptObject(unit);
    zyn::ScriptObject* object = ObjectOf(unit);
    ASSERT_NE(object, nullptr) << (c.resource != nullptr ? c.resource : "(none)");
    EXPECT_EQ(object->Type()->Id(), c.expectedType) << (c.resource != nullptr ? c.resource : "(none)");
    EXPECT_EQ(Started(object), c.started);
    auto* native = dynamic_cast<zyn::NsUnit*>(object);
    ASSERT_NE(native, nullptr) << "a unit class makes unit objects";
    EXPECT_EQ(native->GetUnit(), &unit);
    zyn::CreateUnitScriptObject(unit);
    EXPECT_EQ(ObjectOf(unit), object) << "a unit keeps the object it has";
    zyn::ReleaseUnitScriptObject(unit);
    ++slot;
  }
  EXPECT_EQ(zyn::FindUnitScriptType("instance"), nullptr);
  EXPECT_EQ(zyn::FindUnitScriptType(nullptr), nullptr);
  EXPECT_NE(zyn::FindUnitScriptType("dockunit"), nullptr);
}

TEST_F(UnitScriptsTest, WithoutADefaultUnitScriptAUnitNamingNoneGetsNoObject) {
  // Only the instance class of the batch is left: no type derives from "unit".
  types_->Release(7864);
  types_->Release(7863);
  zyn::StreamUnit& unit = Unit(0, 41, "dockunit");
  zyn::CreateUnitScriptObject(unit);
  EXPECT_EQ(unit.scriptObject, nullptr);
}

TEST_F(UnitScriptsTest, UnloadReleasesTheObjectAndClearsItsUnit) {
  zyn::StreamUnit& first = Unit(0, 41, "dockunit");
  zyn::StreamUnit& second = Unit(1, 42, nullptr);
  zyn::CreateUnitScriptObject(first);
  zyn::CreateUnitScriptObject(second);
  zyn::ScriptObject* object = ObjectOf(first);
  ASSERT_NE(object, nullptr);
  auto* native = dynamic_cast<zyn::NsUnit*>(object);
  ASSERT_NE(native, nullptr);
  gc.FullCollect();
  EXPECT_NE(zyn::LiveGCObjectAt(object), nullptr) << "the unit holds its object";

  zyn::ReleaseUnitScriptObject(first);
  EXPECT_EQ(first.scriptObject, nullptr);
  EXPECT_EQ(native->GetUnit(), nullptr);
  EXPECT_EQ(object->Members(), nullptr) << "reset and its members let go";
  gc.FullCollect();
  EXPECT_EQ(zyn::LiveGCObjectAt(object), nullptr) << "nothing holds it once its unit let it go";
  EXPECT_NE(zyn::LiveGCObjectAt(ObjectOf(second)), nullptr) << "the other unit's object stays";

  zyn::CreateUnitScriptObject(first);
  EXPECT_NE(first.scriptObject, nullptr) << "a unit loaded again gets a new object";
}

}  // namespace unit_scripts
}  // namespace test
