// A plain action forwarding to its script object: the methods bound by position, a status
// the script gives or leaves out, and a class that declares fewer methods.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/values/ScriptValue.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapScriptLists.h"
#include "game/npc/goap/GoapScriptMethods.h"
#include "game/npc/goap/NsGoapActionBase.h"
#include "tests/game/npc/goap/GoapActionBaseNativeAt.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/script/ScriptAssembler.h"
#include "tools/packer/script/SymbolIdsWriter.h"

namespace {

constexpr uint32_t kFullActionId = 7601;
constexpr uint32_t kShortActionId = 7602;

/// A method storing what `body` pushes into the result, after `args` argument lines.
std::string ResultMethod(const std::string& name, const std::string& args, const std::string& body) {
  // Local 0 holds the address of the result, which is why arguments begin at offset 4. The body
  // must leave exactly one value on the stack for store.w to write through that address.
  return "  method " + name + "\n" + args + "    result int\n    local.w 0\n" + body + "\n    store.w\n    ret\n  endmethod\n";
}

// A filler does nothing but take up one position, which moves the methods after it to the
// positions an action calls.
std::string Filler(int i) { return "  method filler" + std::to_string(i) + "\n    ret\n  endmethod\n"; }

// Positions 0-3 are the class's own; 4-10 are what an action forwards to. Stop counts its
// calls in the member at 4; UpdateMotion gives no status.
std::string FullActionClass() {
  std::string text = "type goapfull " + std::to_string(kFullActionId) + "\n  package gpk \"test/goap\"\n  membersize 16\n  member int stops 4\n";
  // Four fillers put ActionInfo at 4, Start at 5, Update at 6, OnEvent at 7, UpdateMotion at 8,
  // Stop at 9 and GetCost at 10. Adding or removing a method here shifts the later ones onto the
  // wrong operations.
  for (int i = 0; i < 4; ++i) text += Filler(i);
  text += ResultMethod("ActionInfo", "", "    int 1");
  text += ResultMethod("Start", "", "    int 1");
  text += ResultMethod("Update", "    arg float dt 4\n", "    int 2");
  // Adding 10 to the argument proves that the code reaches the script: event 5 must come back as
  // 15.
  text += ResultMethod("OnEvent", "    arg int code 4\n", "    local.w 4\n    int 10\n    iadd");
  // The result is declared but never stored, which lets the test tell a method that gives no
  // status from one that is not declared at all.
  text += "  method UpdateMotion\n    arg float dt 4\n    arg int code 8\n    result int\n    ret\n  endmethod\n";
  // The member's address is pushed first and its value plus one second, the order store.w takes
  // them in. The count lives in the object, so it lasts from call to call.
  text += "  method Stop\n    member.addr 4\n    member.w 4\n    int 1\n    iadd\n    store.w\n    ret\n  endmethod\n";
  // The base cost arrives as a float at offset 4 and is doubled, so 7.5 gives 15.0.
  text += ResultMethod("GetCost", "    arg float base 4\n", "    local.w 4\n    lit 2.0\n    fmul");
  return text + "end\n";
}

// Declares positions 0-5 only: ActionInfo and Start.
std::string ShortActionClass() {
  std::string text = "type goapshort " + std::to_string(kShortActionId) + "\n  package gpk \"test/goap\"\n  membersize 8\n";
  for (int i = 0; i < 4; ++i) text += Filler(i);
  text += ResultMethod("ActionInfo", "", "    int 1");
  // The name differs from Start on purpose of the check below: at position 5 it is still the
  // method that Start calls. Status 3 is returned by no other method here, so it identifies the
  // call.
  text += ResultMethod("Begin", "", "    int 3");
  return text + "end\n";
}

class GoapScriptedActionTest : public ::test::ScriptTypeTest {
 protected:
  // The bound method symbols are kept outside the fixture, so they are dropped here. Otherwise the
  // next test would begin with the positions of this test's class.
  ~GoapScriptedActionTest() override { UnbindGoapActionMethods(); }

  /// A plan of one step of action type 0 whose row names the class.
  void Plan(zyn::ScriptType* type) {
    // The agent's definition points at this row and does not contain it, so the row has to be a
    // member that lives as long as the agent.
    row.scriptClass = type;
    definition = GoapAgentDefinition{GoapKeyTypes{}, 1, &row};
    agent->SetDefinition(0, &definition);
    // The step may be a local because the plan keeps its own copy. Its action type 0 is the index
    // of the only row.
    GoapPlanStep step;
    step.actionType = 0;
    plan.Init(agent.get(), 0, GoapActionParams{}, 1.0f, 1, &step);
  }

  // The row and the definition are declared before the agent and the plan, so they are destroyed
  // after the objects that look things up in them.
  GoapActionRow row{};
  GoapAgentDefinition definition{};
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapPlan plan;
};

TEST_F(GoapScriptedActionTest, EachOperationCallsTheMethodAtItsPosition) {
  ::test::LoadedScriptTypes types(Assemble(FullActionClass()));
  zyn::ScriptType* type = types.Find(kFullActionId);
  ASSERT_NE(type, nullptr);
  // This class has no goapactionbase ancestor whose linking would bind the positions, so the test
  // binds them by hand before any action calls them.
  BindGoapActionMethods(*type);
  Plan(type);
  {
    // Constructing the action is enough to create its script object: the class is looked up
    // through the plan's agent, its definition and the row for type 0.
    GOAP::Action action(plan, 0, 0);
    ASSERT_NE(action.ScriptObject(), nullptr);
    EXPECT_EQ(action.Start(), 1);
    EXPECT_EQ(action.Update(0.25f), 2);
    EXPECT_EQ(action.OnEvent(5), 15);
    EXPECT_EQ(action.UpdateMotion(0.25f, 1), kGoapNoStatus);  // gave nothing: failed
    EXPECT_FLOAT_EQ(action.GetCost(7.5f), 15.0f);
    action.Stop();
    action.Stop();
    // Stop returns nothing, so its effect is read from the member at offset 4, where two calls
    // must have left 2.
    EXPECT_EQ(zyn::LoadWord(action.ScriptObject()->Members() + 4), 2u);
  }
}

TEST_F(GoapScriptedActionTest, PositionsTheClassDoesNotDeclareGiveTheNeutralResult) {
  ::test::LoadedScriptTypes types(Assemble(ShortActionClass()));
  zyn::ScriptType* type = types.Find(kShortActionId);
  ASSERT_NE(type, nullptr);
  BindGoapActionMethods(*type);
  EXPECT_NE(GoapMethodSymbol(GoapScriptMethod::kStart), 0);
  // Symbol 0 marks a position the class does not declare. Calls for such a position skip the
  // script and give a default.
  EXPECT_EQ(GoapMethodSymbol(GoapScriptMethod::kUpdate), 0);
  Plan(type);
  {
    GOAP::Action action(plan, 0, 0);
    EXPECT_EQ(action.Start(), 3);  // bound by position, whatever its name
    // Without a method, the status calls report running and GetCost returns its argument
    // unchanged, so a class with few methods neither ends its step nor changes its price.
    EXPECT_EQ(action.Update(0.25f), kGoapRunning);
    EXPECT_EQ(action.OnEvent(5), kGoapRunning);
    EXPECT_FLOAT_EQ(action.GetCost(7.5f), 7.5f);
    action.Stop();
  }
}

TEST_F(GoapScriptedActionTest, AScriptObjectIsMadeOnlyForALoadedTypeOfTheRequiredAncestry) {
  ::test::LoadedScriptTypes types(Assemble(FullActionClass()));
  zyn::ScriptType* type = types.Find(kFullActionId);
  ASSERT_NE(type, nullptr);
  zyn::GCObjectRef made;
  // A null type is accepted and leaves the reference empty.
  CreateScriptObject(made, nullptr, nullptr);
  EXPECT_EQ(made.Get(), nullptr);
  // The last two arguments name the ancestor by package and name symbol. A type meets the
  // requirement with its own name, not only with that of a base.
  CreateScriptObject(made, type, nullptr, type->PackageSymbol(), type->NameSymbol());
  EXPECT_NE(made.Get(), nullptr);
  // The reference still holds the object from the call above, so an empty result shows that a
  // refusal also clears what was there.
  CreateScriptObject(made, type, nullptr, type->PackageSymbol(), static_cast<uint16_t>(type->NameSymbol() + 1));
  EXPECT_EQ(made.Get(), nullptr) << "cleared first, and a type of another name is refused";
  // The name is as wrong as in the refused call, but a package symbol of 0 turns the ancestry
  // check off and the object is made.
  CreateScriptObject(made, type, nullptr, 0, type->NameSymbol() + 1);  // one symbol alone asks nothing
  EXPECT_NE(made.Get(), nullptr);
  // The reference is emptied before the collection, so that it no longer keeps the last object
  // alive.
  made.Assign(nullptr);
  gc.FullCollect();
}

// The game's "goapactionbase": natives at positions 0-14 (4-10 the forwarded operations'
// defaults), and an action class that overrides only Start.
constexpr uint32_t kActionBaseId = 7611;
constexpr uint32_t kStartOnlyId = 7612;
constexpr uint32_t kBlockAtStartId = 7613;

// The position in the name is what lets a derived class override a native: a method called N5
// replaces the stub at position 5.
std::string NativeStub(int position, const std::string& args) {
  return "  method N" + std::to_string(position) + " native\n" + args + "  endmethod\n";
}

std::string ActionBaseTypes() {
  std::string text = "type goapactionbase " + std::to_string(kActionBaseId) + "\n  package game \"" +
                     zyn::kGameScriptPackage + "\"\n";
  // The stubs must be declared in order from 0, since a native is found by its position in the
  // type. Each signature tells the script side which arguments and result that native has.
  for (int i = 0; i < 15; ++i) {
    std::string args;
    if (i == 5 || i == 7) args = "    result int\n";
    if (i == 6) args = "    arg float dt 4\n    result int\n";
    if (i == 8) args = "    arg float dt 4\n    arg int code 8\n    result int\n";
    if (i == 10) args = "    arg float base 4\n    result float\n";
    if (i == 11) args = "    arg float seconds 4\n";
    text += NativeStub(i, args);
  }
  text += "end\n";
  text += "type startonly " + std::to_string(kStartOnlyId) + "\n  package game \"" + zyn::kGameScriptPackage +
          "\"\n  base " + std::to_string(kActionBaseId) + "\n  membersize 8\n";
  // Only position 5 is replaced. The other operations of this class still reach the natives of its
  // base.
  text += ResultMethod("N5", "", "    int 1");
  // Its first state blocks its own action (native 11) as soon as the object starts.
  text += "end\ntype blockatstart " + std::to_string(kBlockAtStartId) + "\n  package game \"" +
          zyn::kGameScriptPackage + "\"\n  base " + std::to_string(kActionBaseId) +
          "\n  membersize 8\n  state idle entry Begin\n  method Begin kind 2\n    lit 5.0\n    self\n    native @" +
          std::to_string(kActionBaseId) + ":11\n    ret\n  endmethod\n";
  return text + "end\n";
}

class GoapActionBaseTypeTest : public ::test::ScriptTypeTest {
 protected:
  GoapActionBaseTypeTest() {
    // The descriptor and the natives go in before the registration, and all of it before a test
    // loads a type of this name, because linking that type relies on them.
    zyn::InstallNativeDescriptor("NsGoapActionBase", &zyn::NewHeapDescriptor<NsGoapActionBase_ScriptType>);
    zyn::InstallBuiltNatives("NsGoapActionBase", GoapActionBaseNatives());
    zyn::RegisterNativeScriptTypes();
  }
  ~GoapActionBaseTypeTest() override {
    // No test of this fixture binds the methods itself: linking the base type does it, so it has
    // to be undone here as well. The types are then unregistered before their natives and
    // descriptor are taken away.
    UnbindGoapActionMethods();
    zyn::UnregisterNativeScriptTypes();
    zyn::InstallBuiltNatives("NsGoapActionBase", {});
    zyn::InstallNativeDescriptor("NsGoapActionBase", nullptr);
  }
};

TEST_F(GoapActionBaseTypeTest, TheBaseTypeBindsTheForwardedMethodsAndItsObjectsKnowTheirAction) {
  ::test::LoadedScriptTypes types(Assemble(ActionBaseTypes()));
  zyn::ScriptType* action = types.Find(kStartOnlyId);
  ASSERT_NE(action, nullptr);
  EXPECT_NE(GoapMethodSymbol(GoapScriptMethod::kStart), 0) << "bound when the base type linked";
  // The row and the definition are locals declared before the agent, so they outlive it.
  GoapActionRow row{};
  row.scriptClass = action;
  const GoapAgentDefinition definition{GoapKeyTypes{}, 1, &row};
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  agent->SetDefinition(0, &definition);
  GoapPlanStep step;
  step.actionType = 0;
  GoapPlan plan;
  plan.Init(agent.get(), 0, GoapActionParams{}, 1.0f, 1, &step);
  {
    GOAP::Action running(plan, 0, 0);
    NsGoapActionBase* object = AsGoapActionScript(running.ScriptObject());
    ASSERT_NE(object, nullptr);
    // The script object keeps the plain address of its action, so the action must stay where it is
    // for as long as the object may ask for it.
    EXPECT_EQ(object->BoundAction(), &running);
    EXPECT_EQ(running.Start(), 1);               // the class's own
    // The base's native answers 2, whereas a class that does not declare the position at all gives
    // running. Deriving from the base therefore changes what an Update that was not overridden
    // means.
    EXPECT_EQ(running.Update(0.1f), 2);          // the base's native default
    EXPECT_EQ(running.OnEvent(1), kGoapRunning);
    EXPECT_FLOAT_EQ(running.GetCost(7.5f), 7.5f);

    // Native 14 answers the script object of the controller whose agent runs the plan, or
    // the one a planner check names; none without a controller.
    uint32_t word = 0xDEAD;
    // The word starts as 0xDEAD, so reading 0 proves that the native wrote an empty answer and did
    // not merely leave the word alone.
    GoapActionBaseNativeAt(14)(object, 0, nullptr, &word);
    EXPECT_EQ(word, 0u) << "the agent has no controller";
    AiControllerComponent owner;
    // The action's object also stands in for the AI's script object here, as the test only
    // compares the word that comes back.
    owner.scriptObject.Assign(object);
    // The native now gets its answer by way of the bound action, its plan, the plan's agent and
    // that agent's owner.
    agent->SetOwner(&owner);
    GoapActionBaseNativeAt(14)(object, 0, nullptr, &word);
    EXPECT_EQ(word, zyn::Ptr32<zyn::ScriptObject>(object).Word());
    // Binding a context names the controller directly, as a planner check does when no action is
    // running, so the path through the action is not needed.
    object->BindAiContext(&owner);
    // The word already holds the expected value from the call before. Without this reset, a native
    // that wrote nothing would pass.
    word = 0xDEAD;
    GoapActionBaseNativeAt(14)(object, 0, nullptr, &word);
    EXPECT_EQ(word, zyn::Ptr32<zyn::ScriptObject>(object).Word());
    // The object is tied to its action again before the controller, a local of this block, goes
    // away. The agent outlives the controller too, so its owner is cleared next.
    object->BindAction(&running);
    agent->SetOwner(nullptr);
    owner.scriptObject.Assign(nullptr);
  }
  // The action is gone by now but the types are still loaded, so the script objects are collected
  // while their types exist.
  gc.FullCollect();
}

TEST_F(GoapActionBaseTypeTest, AnActionsScriptObjectKnowsItsActionWhenItStarts) {
  ::test::LoadedScriptTypes types(Assemble(ActionBaseTypes()));
  zyn::ScriptType* blocking = types.Find(kBlockAtStartId);
  ASSERT_NE(blocking, nullptr);
  GoapActionRow row{};
  row.scriptClass = blocking;
  const GoapAgentDefinition definition{GoapKeyTypes{}, 1, &row};
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  agent->SetDefinition(0, &definition);
  GoapPlanStep step;
  step.actionType = 0;
  GoapPlan plan;
  plan.Init(agent.get(), 0, GoapActionParams{}, 1.0f, 1, &step);
  {
    // Start is never called in this test. Making the script object runs its entry method at once,
    // so the object must be bound to the action before it starts or native 11 would have nothing
    // to block.
    GOAP::Action running(plan, 0, 0);
    ASSERT_NE(running.ScriptObject(), nullptr);
    ASSERT_EQ(agent->FactCount(), 1) << "the first state reached the action it runs for";
    // The remembered fact is keyed by the action type, which is 0 for the only row.
    EXPECT_EQ(agent->FactAt(0).key, 0);
  }
  zyn::RealScriptManager().DetachAllThreads();  // the started object's thread lets it go
  gc.FullCollect();
}

std::string SampleText(const std::string& relative) {
  // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
  // empty string and no error here.
  std::ifstream in(std::string(VALLORN_SOURCE_DATA_PATH) + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The sample script package assembled with the sample symbols, as the packer builds it.
std::vector<packer::SectionFileSection> SampleScriptSections() {
  std::vector<packer::SymbolIdEntry> entries;
  std::string error;
  EXPECT_TRUE(packer::ParseSymbolIdsSource(SampleText("symbols/game.symbols.txt"), "game.symbols.txt", &entries, &error))
      << error;
  std::map<std::string, uint16_t> ids;
  // The ids are narrowed to the 16 bits of a script symbol. If a name came twice, the later entry
  // would win.
  for (const packer::SymbolIdEntry& entry : entries) ids[entry.name] = static_cast<uint16_t>(entry.id);
  // The map is captured by reference, so the look-up may be used only while this function runs. An
  // unknown name returns false and leaves the id untouched.
  const packer::ScriptSymbols byName = [&ids](const std::string& name, uint16_t* id) {
    const auto found = ids.find(name);
    if (found == ids.end()) return false;
    *id = found->second;
    return true;
  };
  std::vector<packer::SectionFileSection> sections;
  EXPECT_TRUE(packer::AssembleScript(SampleText("scripts/bench.script.txt"), "bench.script.txt", byName, &sections, &error))
      << error;
  return sections;
}

TEST_F(GoapActionBaseTypeTest, TheSampleSentrysStepsAreScriptActionsThatSucceedAfterTheirTime) {
  packer::ObjectContents sentry;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource(SampleText("objects/sentry.object.txt"), "sentry.object.txt", &sentry, &error)) << error;
  ASSERT_TRUE(sentry.aiController.has_value());
  const std::vector<packer::GoapActionSource>& actions = sentry.aiController->settings.domain.actions;
  // This is an assertion that ends the test, because the checks below index the list up to 8.
  ASSERT_EQ(actions.size(), 9u);
  EXPECT_EQ(actions[3].nativeClass, 2) << "the fourth is the native go-to";
  // An action row backed by a native class names no script class, which is shown by the id 0.
  EXPECT_EQ(actions[3].scriptClass, 0u);
  EXPECT_EQ(actions[4].nativeClass, 3) << "the melee attack";
  EXPECT_EQ(actions[5].nativeClass, 1) << "the charge";
  EXPECT_EQ(actions[6].nativeClass, 2) << "the go-to into an attack's band";
  EXPECT_EQ(actions[7].nativeClass, 28) << "the call for help";
  EXPECT_EQ(actions[8].nativeClass, 4) << "the ranged attack";

  ::test::LoadedScriptTypes types(SampleScriptSections());
  struct Case {
    const char* step;
    float seconds;  // succeeds once this much time has passed
  };
  // The times are whole multiples of the tick, and 0.25 is exact in binary, so adding ticks brings
  // no rounding: 1.0 s takes 4 ticks, 1.5 s takes 6 and 2.0 s takes 8.
  constexpr Case kCases[] = {{"idle", 1.0f}, {"patrol", 1.5f}, {"engage", 2.0f}};
  constexpr float kTick = 0.25f;
  // The cases follow the order of the sentry's first three actions, so the same index picks the
  // expected time and the script class.
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kCases[i].step);
    zyn::ScriptType* type = types.Find(actions[i].scriptClass);
    ASSERT_NE(type, nullptr) << "the sentry's action row names a sample script class";
    GoapActionRow row{};
    row.scriptClass = type;
    // Every class gets an agent of its own with a single row, so it runs as action type 0 whatever
    // its place in the sentry's list.
    const GoapAgentDefinition definition{GoapKeyTypes{}, 1, &row};
    std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
    agent->SetDefinition(0, &definition);
    GoapPlanStep step;
    step.actionType = 0;
    GoapPlan plan;
    plan.Init(agent.get(), 0, GoapActionParams{}, 1.0f, 1, &step);
    {
      GOAP::Action running(plan, 0, 0);
      ASSERT_NE(AsGoapActionScript(running.ScriptObject()), nullptr);
      // Twice, so a second start begins the time afresh.
      for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(running.Start(), kGoapRunning);
        int ticks = 0;
        int32_t status = kGoapRunning;
        // The limit of 100 ticks turns an action that never finishes into a failed status check
        // instead of an endless loop.
        while (status == kGoapRunning && ticks < 100) {
          status = running.Update(kTick);
          ++ticks;
        }
        EXPECT_EQ(status, kGoapSucceeded);
        // The tick that brings the time to the limit is the one that succeeds, so idle ends on its
        // 4th update and not on a 5th.
        EXPECT_EQ(ticks, static_cast<int>(kCases[i].seconds / kTick)) << "not a tick sooner or later";
      }
      EXPECT_FLOAT_EQ(running.GetCost(3.0f), 3.0f) << "the base's default cost";
    }
  }
  // This runs once after the loop, when the actions of all three classes are gone, and before the
  // collection, since a thread still attached would keep its object alive.
  zyn::RealScriptManager().DetachAllThreads();
  gc.FullCollect();
}

}  // namespace
