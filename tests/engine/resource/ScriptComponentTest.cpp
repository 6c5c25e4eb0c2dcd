// The script component of an instance: the class is found from the intro's section, the
// object data's section or the game's default, each only when it derives from "Instance";
// the object is bound, started and dropped again when the component goes.
#include "engine/script/ScriptComponent.h"

#include <string>
#include <vector>

#include "engine/script/GarbageCollector.h"
#include "engine/script/IncrementalCollector.h"
#include "engine/script/ScriptComponentServices.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptSection.h"
#include "engine/script/ScriptType.h"
#include "engine/script/ScriptValue.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/ScriptAssembler.h"

namespace zyn::test {
namespace {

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

class FakeComponentServices final : public ScriptComponentServices {
 public:
  uint32_t DefaultScriptSection() override { return defaultSection; }
  ClassName DefaultInstanceClass() override { return defaultClass; }
  uint32_t ObjectDataScriptSection(const Instance&) override { return objectSection; }
  void BindInstance(ScriptObject&, Instance* instance) override { bound.push_back(instance); }
  void ScriptObjectBound(Instance&) override { ++notifications; }
  void ScriptObjectStarted(Instance&) override { ++notifications; }
  void ReleaseInstanceEvent(ScriptObject&) override { ++releaseEvents; }

  uint32_t defaultSection = 0;
  ClassName defaultClass;
  uint32_t objectSection = 0;
  std::vector<Instance*> bound;
  int notifications = 0;
  int releaseEvents = 0;
};

class ScriptComponentTest : public ResolveTest {
 protected:
  ScriptComponentTest() {
    InstallScriptSections();
    std::vector<packer::SectionFileSection> sections;
    std::string error;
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
    RealGarbageCollector().FullCollect();
    baseline_ = RealGarbageCollector().GetLiveCount();
  }
  ~ScriptComponentTest() override {
    RealGarbageCollector().FullCollect();
    EXPECT_EQ(RealGarbageCollector().GetLiveCount(), baseline_) << "the instance's object was collected";
    ResolveRelease(&classes_);
    files.Sync();
    SetResolveSection(8, nullptr);
    SetResolvePendingLinkStep(nullptr);
  }

  uint16_t Id(const char* name) {
    Symbol symbol;
    Symbol::FromName(symbol, name, true);
    held_.push_back(symbol);
    return symbol.Id();
  }

  ::test::InstanceWorld world_;
  FakeComponentServices fake_;
  ScopedService<ScriptComponentServices> use_{ScriptComponentServicesSlot(), fake_};
  std::vector<Symbol> held_;
  ResolveObject* classes_ = nullptr;
  int32_t baseline_ = 0;
};

TEST_F(ScriptComponentTest, AScriptedInstanceIsBornStartedAndRemoved) {
  Instance& gate = world_.Add(500);
  ScriptComponent* script = AddScriptComponent(gate.handle.slotIndex, gate.handle.uniqueId);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(AddScriptComponent(gate.handle.slotIndex, gate.handle.uniqueId), nullptr) << "one component per slot";
  EXPECT_EQ(GetScriptComponent(gate), script);
  EXPECT_EQ(script->instance, &gate);

  ASSERT_TRUE(script->CreateScriptObject(301));
  ScriptObject* object = script->Object();
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsA(Id("door")));
  EXPECT_EQ(LoadWord(object->Members() + 8), 1u) << "Init started the first state's entry";
  ASSERT_EQ(fake_.bound.size(), 1u);
  EXPECT_EQ(fake_.bound[0], &gate);
  EXPECT_EQ(fake_.notifications, 2);

  RemoveScriptComponent(gate.handle.slotIndex);
  EXPECT_EQ(GetScriptComponent(gate), nullptr);
  EXPECT_EQ(fake_.releaseEvents, 1);
  ASSERT_EQ(fake_.bound.size(), 2u);
  EXPECT_EQ(fake_.bound[1], nullptr) << "unbound at teardown";
}

TEST_F(ScriptComponentTest, AClassNotDerivingFromInstanceFallsBackToTheObjectDataThenTheDefault) {
  Instance& box = world_.Add(501);
  ScriptComponent* script = AddScriptComponent(box.handle.slotIndex, box.handle.uniqueId);
  fake_.objectSection = 301;
  ASSERT_TRUE(script->CreateScriptObject(302)) << "crate does not derive from Instance";
  EXPECT_TRUE(script->Object()->IsA(Id("door")));
  script->TearDown();
  EXPECT_EQ(script->Object(), nullptr);

  fake_.objectSection = 302;
  fake_.defaultSection = 302;  // the default is taken as it is
  ASSERT_TRUE(script->CreateScriptObject(0));
  EXPECT_TRUE(script->Object()->IsA(Id("crate")));
  RemoveScriptComponent(box.handle.slotIndex);
}

TEST_F(ScriptComponentTest, TheDefaultClassMakesAnUnstartedObject) {
  Instance& barrel = world_.Add(502);
  ScriptComponent* script = AddScriptComponent(barrel.handle.slotIndex, barrel.handle.uniqueId);
  fake_.defaultClass = {Id("compk"), Id("door")};
  ASSERT_TRUE(script->CreateDefaultScriptObject());
  EXPECT_EQ(LoadWord(script->Object()->Members() + 8), 0u) << "not started";
  EXPECT_EQ(fake_.notifications, 0);
  RemoveScriptComponent(barrel.handle.slotIndex);
}

TEST_F(ScriptComponentTest, NoClassAtAllStopsTheProgram) {
  Instance& stray = world_.Add(503);
  ScriptComponent* script = AddScriptComponent(stray.handle.slotIndex, stray.handle.uniqueId);
  EXPECT_DEATH(script->CreateScriptObject(0), "No script class");
  RemoveScriptComponent(stray.handle.slotIndex);
}

}  // namespace
}  // namespace zyn::test
