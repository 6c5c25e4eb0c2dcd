// The script component of an instance: the class is found from the placement's section, the
// object data's section or the game's default, each only when it derives from the instance
// base; the object is bound, started and dropped again when the component goes. A birth
// makes the component and its object through the script layer's parts.
#include "engine/script/ScriptComponent.h"

#include <string>
#include <vector>

#include "engine/core/math/Euler.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/GarbageCollector.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/ScriptComponentRecords.h"
#include "engine/script/ScriptComponentServices.h"
#include "engine/script/ScriptInstanceParts.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptSection.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/script/ScriptAssembler.h"

namespace zyn::test {
namespace {

// Assembles three small script classes, loads them as sections through the real loader, and
// attaches script components to instances of a test world. The tests then check which class was
// chosen, whether its object was started, and what its members hold. The choices a game would make
// come from a fake service the tests fill in. When a test ends, the fixture collects garbage and
// expects the live count it began with, so each test must drop its components and references
// before then.
constexpr const char* kClasses = R"(
type Instance 300
  package compk "test/component"
  membersize 8
end
type door 301
  package compk "test/component"
  base 300
  membersize 16
  state idle entry Open
  member int opened 8
  member int knocks 12
  method Open
    member.addr 8
    int 1
    store.w
    ret
  endmethod
end
type crate 302
  package compk "test/component"
  membersize 8
end
)";

// Each answer comes from a public field, so a test sets it before the call that needs it. Left at
// zero, the default section means that there is no default class.
class FakeComponentServices final : public ScriptComponentServices {
 public:
  uint16_t InstanceBaseClass() override { return base; }
  uint32_t DefaultScriptSection() override { return defaultSection; }
  ClassName DefaultInstanceClass() override { return defaultClass; }
  void ScriptObjectStarted(Instance& instance) override { started.push_back(&instance); }

  uint16_t base = 0;
  uint32_t defaultSection = 0;
  ClassName defaultClass;
  std::vector<Instance*> started;
};

// Object data whose "ScriptComponent" definition names a script section. Loaded data holds
// its definitions at 32-bit addresses: the program's static data is low.
struct ScriptedObjectData {
  // The entry points at the definition and the data at the entry, all inside this object, so a
  // copy would still point into the one it was copied from.
  explicit ScriptedObjectData(uint32_t section) : definition{section} {
    entry.key = ComponentKey(kScriptComponentName);
    entry.data = &definition;
    data.componentEntryCount = 1;
    data.componentEntries = &entry;
  }
  ScriptComponentDefinition definition;
  ComponentDefinitionEntry entry{};
  ObjectData data;
};
ScriptedObjectData g_doorData(301);
// Section 302 is crate, which has no base, so this data names a class that does not pass the
// instance check.
ScriptedObjectData g_crateData(302);

// A placement's initial values: door's "knocks" member starts at 7.
struct {
  InitialValueTable table{1};
  // Symbol ids are only known at run time, so a test writes memberName before it uses the table.
  InitialValueEntry knocks{0, 0, 7};
} g_sevenKnocks;

// Removal lets go of the script component, as the game's removal steps do.
class ScriptRemovalSteps final : public InstanceRemovalSteps {
 public:
  void ReleaseEntries(Instance&) override {}
  void Announce(Instance&) override {}
  void DropSavedRecords(Instance&) override {}
  void Detach(Instance&) override {}
  void MarkDead(Instance&) override {}
  // The only step with work to do: RemoveInstance reaches the script component through it, by the
  // instance's slot.
  void DestroyComponents(Instance& instance) override { RemoveScriptComponent(instance.handle.slotIndex); }
  void ReleaseObject(Instance&) override {}
};
class ScriptComponentTest : public ResolveTest {
 protected:
  ScriptComponentTest() {
    // The script handlers must be in place before the file below is loaded.
    InstallScriptSections();
    std::vector<packer::SectionFileSection> sections;
    std::string error;
    // The assembler turns names into symbol ids through this. Each symbol is also kept in held_,
    // so it lives as long as the fixture.
    packer::ScriptSymbols symbols = [this](const std::string& name, uint16_t* id) {
      Symbol symbol;
      Symbol::FromName(symbol, name.c_str(), true);
      held_.push_back(symbol);
      *id = symbol.Id();
      return true;
    };
    EXPECT_TRUE(packer::AssembleScript(kClasses, "component", symbols, &sections, &error)) << error;
    packer::SectionFileContents file;
    file.sections = sections;
    Add("classes", file);
    classes_ = Load("classes");
    files.Sync();
    // Garbage left by the loading goes first; if it were counted in the baseline, the collection
    // at the end would come out below it.
    RealGarbageCollector().FullCollect();
    baseline_ = RealGarbageCollector().GetLiveCount();
    // The assembler and Id() get their symbols from the same names, so this id matches the base
    // class that door was assembled with.
    fake_.base = Id("Instance");
  }
  ~ScriptComponentTest() override {
    // The collection runs while the classes are still loaded, since the objects it may find are
    // made from them.
    RealGarbageCollector().FullCollect();
    EXPECT_EQ(RealGarbageCollector().GetLiveCount(), baseline_) << "the instance's object was collected";
    ResolveRelease(&classes_);
    files.Sync();
    // The base fixture restores only types 7 and 12, so the script handler and the link step are
    // cleared here.
    SetResolveSection(8, nullptr);
    SetResolvePendingLinkStep(nullptr);
  }

  // The same name gives the same id, which lets a test compare against the loaded classes.
  uint16_t Id(const char* name) {
    Symbol symbol;
    Symbol::FromName(symbol, name, true);
    held_.push_back(symbol);
    return symbol.Id();
  }

  ::test::InstanceWorld world_;
  FakeComponentServices fake_;
  // Declared after the fake, so it is destroyed first and the slot lets go of the fake while that
  // still exists.
  ScopedService<ScriptComponentServices> use_{ScriptComponentServicesSlot(), fake_};
  std::vector<Symbol> held_;
  ResolveObject* classes_ = nullptr;
  int32_t baseline_ = 0;
};

TEST_F(ScriptComponentTest, AScriptedInstanceIsStartedAndRemoved) {
  Instance& gate = world_.Add(500);
  ScriptComponent* script = AddScriptComponent(gate.handle.slotIndex, gate.handle.uniqueId);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(AddScriptComponent(gate.handle.slotIndex, gate.handle.uniqueId), nullptr) << "one component per slot";
  EXPECT_EQ(GetScriptComponent(gate), script);
  EXPECT_EQ(script->instance, &gate);

  // Section 301 is door. It derives from Instance, so it is taken without looking at the object
  // data or the default.
  ASSERT_TRUE(script->CreateScriptObject(301));
  ScriptObject* object = script->Object();
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsA(Id("door")));
  // Offset 8 is door's opened member, behind the 8 bytes of its base. The idle state's entry
  // method Open stores 1 there.
  EXPECT_EQ(LoadWord(object->Members() + 8), 1u) << "Init started the first state's entry";
  EXPECT_EQ(fake_.started, std::vector<Instance*>{&gate});

  RemoveScriptComponent(gate.handle.slotIndex);
  EXPECT_EQ(GetScriptComponent(gate), nullptr);
  // The pointer is read before any collection is asked for: the object has lost its members but
  // has not been collected yet.
  EXPECT_EQ(object->Members(), nullptr) << "reset and released at teardown";
}

TEST_F(ScriptComponentTest, AClassNotDerivingFromTheInstanceBaseFallsBackToTheObjectDataThenTheDefault) {
  Instance& box = world_.Add(501);
  box.objectData = &g_doorData.data;
  ScriptComponent* script = AddScriptComponent(box.handle.slotIndex, box.handle.uniqueId);
  // The placement's 302 is refused, so the object data's 301 is tried next and gives a door.
  ASSERT_TRUE(script->CreateScriptObject(302)) << "crate does not derive from Instance";
  EXPECT_TRUE(script->Object()->IsA(Id("door")));
  // Tearing down drops the object but leaves the component in its slot, ready to make another.
  script->TearDown();
  EXPECT_EQ(script->Object(), nullptr);

  box.objectData = &g_crateData.data;
  // With 0 there is no placement class, and the object data's crate fails the base check. The same
  // crate is then accepted as the default, because that one is not checked.
  fake_.defaultSection = 302;  // the default is taken as it is
  ASSERT_TRUE(script->CreateScriptObject(0));
  EXPECT_TRUE(script->Object()->IsA(Id("crate")));
  RemoveScriptComponent(box.handle.slotIndex);
}

TEST_F(ScriptComponentTest, APlacementsInitialValuesOverrideTheClasssOwn) {
  Instance& gate = world_.Add(504);
  g_sevenKnocks.knocks.memberName = Id("knocks");
  ScriptComponent* script = AddScriptComponent(gate.handle.slotIndex, gate.handle.uniqueId);
  ASSERT_TRUE(script->CreateScriptObject(301, &g_sevenKnocks.table));
  // Offset 12 is knocks, which the table sets to 7. The entry method does not touch it, so the
  // value is still there after the start.
  EXPECT_EQ(LoadWord(script->Object()->Members() + 12), 7u) << "the placement's value";
  EXPECT_EQ(LoadWord(script->Object()->Members() + 8), 1u) << "the members it does not name keep the class's";
  script->TearDown();
  // The same component makes a second object without the table, so nothing of the first object's
  // values may carry over.
  ASSERT_TRUE(script->CreateScriptObject(301));
  EXPECT_EQ(LoadWord(script->Object()->Members() + 12), 0u) << "without a table, the class's own";
  RemoveScriptComponent(gate.handle.slotIndex);

  // This object is made straight from the registry, with no component and no start. The reference
  // holds it until the end of the test, before the fixture's last collection.
  GCObjectRef unstarted(GetScriptRegistry().CreateObjectWith(Id("compk"), Id("door"), &g_sevenKnocks.table));
  ASSERT_NE(unstarted.Get(), nullptr);
  EXPECT_EQ(LoadWord(static_cast<ScriptObject*>(unstarted.Get())->Members() + 12), 7u) << "the manager's form";
}

TEST_F(ScriptComponentTest, ABirthGivesTheInstanceItsObjectAndRemovalDropsIt) {
  ScriptInstanceParts parts;
  // The birth makes its script component through this slot, and removal drops it through the next
  // one. Both are restored when the test ends.
  ScopedService<InstanceScriptParts> useParts(InstanceScriptPartsSlot(), parts);
  ScriptRemovalSteps removal;
  ScopedService<InstanceRemovalSteps> useRemoval(InstanceRemovalStepsSlot(), removal);
  const Vector3 at = {1, 2, 3, 0};
  const Euler facing = {0, 0, 0, kEulerOrderDefault};
  Instance* door = BirthObjectInstanceAt(0, at, facing, nullptr, &g_doorData.data, 0, false, true, nullptr);
  ASSERT_NE(door, nullptr);
  ScriptComponent* script = GetScriptComponent(*door);
  ASSERT_NE(script, nullptr) << "the birth made the component";
  ASSERT_NE(script->Object(), nullptr);
  EXPECT_TRUE(script->Object()->IsA(Id("door"))) << "the object data's class";
  EXPECT_EQ(LoadWord(script->Object()->Members() + 8), 1u) << "started";
  EXPECT_EQ(fake_.started, std::vector<Instance*>{door});

  // Only the eighth argument differs from the birth above: with false, the same object data gives
  // an instance without a script component.
  Instance* unscripted = BirthObjectInstanceAt(0, at, facing, nullptr, &g_doorData.data, 0, false, false, nullptr);
  ASSERT_NE(unscripted, nullptr);
  EXPECT_EQ(GetScriptComponent(*unscripted), nullptr) << "a birth that starts no scripts";

  const PlacementScript crate = {302, nullptr};
  Instance& placed = world_.Add(505);
  parts.EnsureScriptComponent(placed);
  // Crate is refused as the placement's class and the test gives this instance no object data, so
  // the default, door, is what remains.
  fake_.defaultSection = 301;
  parts.Start(placed, &crate, nullptr, nullptr);
  EXPECT_TRUE(GetScriptComponent(placed)->Object()->IsA(Id("door")))
      << "a placement's class that is no instance class falls back";

  RemoveInstance(*door, RemovalKind::kGone, true);
  // This instance never had a script component, so removal must also cope with a slot that holds
  // none.
  RemoveInstance(*unscripted, RemovalKind::kGone, true);
  RemoveInstance(placed, RemovalKind::kGone, true);
  EXPECT_EQ(ScriptComponentArray().Count(), 0u) << "removal dropped every component";
}

TEST_F(ScriptComponentTest, ABirthsArgumentObjectLosesTheSpawnsReference) {
  ScriptInstanceParts parts;
  ScriptObject* argument = GetScriptRegistry().CreateObject(Id("compk"), Id("crate"));
  ASSERT_NE(argument, nullptr);
  // Stands for the reference a spawn holds on its argument. If ReleaseArgument did not give it up,
  // the collection would keep the object and the live count would be one too high.
  RealGarbageCollector().AddStrong(argument);  // the spawn's reference
  parts.ReleaseArgument(argument);
  RealGarbageCollector().FullCollect();
  EXPECT_EQ(RealGarbageCollector().GetLiveCount(), baseline_) << "nothing holds it any more";
}

TEST_F(ScriptComponentTest, TheDefaultClassMakesAnUnstartedObject) {
  Instance& barrel = world_.Add(502);
  ScriptComponent* script = AddScriptComponent(barrel.handle.slotIndex, barrel.handle.uniqueId);
  // The default is given here as a package and class name, not as a section id.
  fake_.defaultClass = {Id("compk"), Id("door")};
  ASSERT_TRUE(script->CreateDefaultScriptObject());
  // The object is a door, but Open has not run, so opened is still 0, and the service was not told
  // of a start.
  EXPECT_EQ(LoadWord(script->Object()->Members() + 8), 0u) << "not started";
  EXPECT_TRUE(fake_.started.empty());
  RemoveScriptComponent(barrel.handle.slotIndex);
}

TEST_F(ScriptComponentTest, NoClassAtAllStopsTheProgram) {
  Instance& stray = world_.Add(503);
  ScriptComponent* script = AddScriptComponent(stray.handle.slotIndex, stray.handle.uniqueId);
  // No placement class, no object data and a default section of 0 leave nothing to choose. The
  // death test runs the call in a child process, so the component here is untouched and still has
  // to be removed.
  EXPECT_DEATH(script->CreateScriptObject(0), "No script class");
  RemoveScriptComponent(stray.handle.slotIndex);
}

}  // namespace
}  // namespace zyn::test
