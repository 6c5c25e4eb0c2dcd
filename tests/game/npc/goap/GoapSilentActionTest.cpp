// A script action whose overrides of the status operations return nothing: the engine sees
// the preset failure status (5) for each of them, and the cost its argument.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapScriptMethods.h"
#include "game/npc/goap/NsGoapActionBase.h"
#include "tests/game/npc/goap/GoapActionBaseNativeAt.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace {

// Builds script text for an action class whose overrides return without writing their declared
// result, loads it, and runs it through a one-step plan, so each value read back has to be the one
// preset before the call. The loaded type goes into the action row, the row into the agent's
// definition, and agent and plan lead the native action to the script object. A separate test
// calls the base class natives by position and checks the statuses they write.
constexpr uint32_t kSilentActionId = 7611;

/// A method that declares a result and leaves it unwritten, after `args` argument lines.
std::string SilentMethod(const std::string& name, const std::string& args, const std::string& result) {
  // `args` is pasted in unchanged, so it must be empty or end in a newline; otherwise the result
  // line would join the last argument line.
  return "  method " + name + "\n" + args + "    result " + result + "\n    ret\n  endmethod\n";
}

// Positions 0-3 are the class's own; Start, Update, OnEvent and UpdateMotion (5 to 8) and
// GetCost (10) give nothing.
std::string SilentActionClass() {
  std::string text = "type goapsilent " + std::to_string(kSilentActionId) + "\n  package gpk \"test/goap\"\n  membersize 8\n";
  for (int i = 0; i < 4; ++i) text += "  method own" + std::to_string(i) + "\n    ret\n  endmethod\n";
  text += SilentMethod("ActionInfo", "", "int");
  text += SilentMethod("Start", "", "int");
  text += SilentMethod("Update", "    arg float dt 4\n", "int");
  text += SilentMethod("OnEvent", "    arg int code 4\n", "int");
  text += SilentMethod("UpdateMotion", "    arg float dt 4\n    arg int code 8\n", "int");
  text += "  method Stop\n    ret\n  endmethod\n";
  // Methods are numbered by their order in the text: four placeholders, ActionInfo at 4, the
  // silent four at 5 to 8 and Stop at 9 put this one at 10.
  text += SilentMethod("GetCost", "    arg float base 4\n", "float");
  return text + "end\n";
}

class GoapSilentActionTest : public ::test::ScriptTypeTest {
 protected:
  // Unbinding here rather than at the end of the test also covers a failed ASSERT, which leaves
  // the test body early.
  ~GoapSilentActionTest() override { UnbindGoapActionMethods(); }

  GoapActionRow row{};
  GoapAgentDefinition definition{};
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapPlan plan;
};

TEST_F(GoapSilentActionTest, OverridesThatReturnNothingLeaveTheEngineItsPresets) {
  ::test::LoadedScriptTypes types(Assemble(SilentActionClass()));
  zyn::ScriptType* type = types.Find(kSilentActionId);
  ASSERT_NE(type, nullptr);
  BindGoapActionMethods(*type);
  row.scriptClass = type;
  definition = GoapAgentDefinition{GoapKeyTypes{}, 1, &row};
  agent->SetDefinition(0, &definition);
  GoapPlanStep step;
  step.actionType = 0;
  plan.Init(agent.get(), 0, GoapActionParams{}, 1.0f, 1, &step);
  GOAP::Action action(plan, 0, 0);
  ASSERT_NE(action.ScriptObject(), nullptr);
  EXPECT_EQ(action.Start(), kGoapNoStatus);
  EXPECT_EQ(action.Update(0.25f), kGoapNoStatus);
  EXPECT_EQ(action.OnEvent(3), kGoapNoStatus);
  EXPECT_EQ(action.UpdateMotion(0.25f, 1), kGoapNoStatus);
  EXPECT_FLOAT_EQ(action.GetCost(7.5f), 7.5f) << "the cost preset is its argument";
}

TEST_F(GoapSilentActionTest, TheBaseClassDefaultsAnswerTwoTwoNoughtNought) {
  // Starts at -1, and is reset before each later call, so a native that wrote nothing could not
  // pass on an earlier status.
  int32_t status = -1;
  GoapActionBaseNativeAt(5)(nullptr, 0, nullptr, &status);
  EXPECT_EQ(status, 2);
  const float dt = 0.5f;
  uint32_t word = 0;
  std::memcpy(&word, &dt, sizeof word);
  status = -1;
  GoapActionBaseNativeAt(6)(nullptr, 1, &word, &status);
  EXPECT_EQ(status, 2);
  const uint32_t code = 4;
  status = -1;
  GoapActionBaseNativeAt(7)(nullptr, 1, &code, &status);
  EXPECT_EQ(status, 0);
  const uint32_t motion[] = {word, 1};
  status = -1;
  GoapActionBaseNativeAt(8)(nullptr, 2, motion, &status);
  EXPECT_EQ(status, 0);
}

}  // namespace
