// A goal written in script: the planner stores its query (the goal and the asking AI's script
// object) in the goal object while the goal's position-0 handler answers whether the goal is
// taken; the query is gone after the question, and a goal whose handler leaves its answer
// unset is taken.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapScriptLists.h"
#include "game/npc/goap/NsGoapGoalBase.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace {

constexpr uint32_t kGoalBaseId = 7631;
constexpr uint32_t kRefusingGoalId = 7632;
constexpr uint32_t kSilentGoalId = 7633;

// What the query native saw while the goal asked it.
GoapGoalQuery g_seen;
int g_queriesSeen = 0;

void RecordQuery(void* self, uint32_t, const uint32_t*, void* result) {
  const NsGoapGoalBase* goal = AsGoapGoalScript(static_cast<zyn::ScriptObject*>(self));
  if (goal != nullptr && goal->Query() != nullptr) {
    g_seen = *goal->Query();
    ++g_queriesSeen;
  }
  if (result != nullptr) zyn::StoreWord(static_cast<uint8_t*>(result), 0);
}

constexpr zyn::BuiltNative kQueryNative[] = {{8, &RecordQuery}};

std::string GoalTypes() {
  const std::string package = std::string("  package game \"") + zyn::kGameScriptPackage + "\"\n";
  // Position 0 is the goal's answer on state-handler row 0 (the base's takes the goal).
  std::string text = "type goapgoalbase " + std::to_string(kGoalBaseId) + "\n" + package + "  handler N0\n" +
                     "  method N0 handler 0\n    result int\n    local.w 0\n    int 1\n    store.w\n    ret\n  endmethod\n";
  for (int i = 1; i < 9; ++i)
    text += "  method N" + std::to_string(i) + " native\n" + (i == 8 ? "    result int\n" : "") + "  endmethod\n";
  // Asks the query native, then refuses.
  text += "end\ntype refusinggoal " + std::to_string(kRefusingGoalId) + "\n" + package + "  base " +
          std::to_string(kGoalBaseId) + "\n  membersize 8\n  handler N0\n  method N0 handler 0\n    result int\n    local.w 0\n" +
          "    member.addr 4\n    self\n    native @" + std::to_string(kGoalBaseId) +
          ":8\n    int 0\n    store.w\n    ret\n  endmethod\n";
  // Answers nothing.
  text += "end\ntype silentgoal " + std::to_string(kSilentGoalId) + "\n" + package + "  base " +
          std::to_string(kGoalBaseId) + "\n  membersize 8\n  handler N0\n  method N0 handler 0\n    result int\n    ret\n  endmethod\nend\n";
  return text;
}

class GoapScriptGoalTest : public ::test::ScriptTypeTest {
 protected:
  GoapScriptGoalTest() {
    g_seen = {};
    g_queriesSeen = 0;
    zyn::InstallNativeDescriptor("NsGoapGoalBase", &zyn::NewHeapDescriptor<NsGoapGoalBase_ScriptType>);
    zyn::InstallBuiltNatives("NsGoapGoalBase", kQueryNative);
    zyn::RegisterNativeScriptTypes();
  }
  ~GoapScriptGoalTest() override {
    zyn::UnregisterNativeScriptTypes();
    zyn::InstallBuiltNatives("NsGoapGoalBase", {});
    zyn::InstallNativeDescriptor("NsGoapGoalBase", nullptr);
  }
};

TEST_F(GoapScriptGoalTest, TheGoalHoldsThePlannersQueryWhileItsHandlerAnswers) {
  ::test::LoadedScriptTypes types(Assemble(GoalTypes()));
  zyn::ScriptType* classes[] = {nullptr, types.Find(kRefusingGoalId), types.Find(kSilentGoalId)};
  ASSERT_NE(classes[1], nullptr);
  ASSERT_NE(classes[2], nullptr);
  {
    GoapScriptLists scripts;
    scripts.Build(classes, 3, nullptr, 0);
    auto* refusing = AsGoapGoalScript(static_cast<zyn::ScriptObject*>(scripts.GoalConditions()[1].Get()));
    ASSERT_NE(refusing, nullptr) << "a goal class's objects can hold the query";

    AiControllerComponent owner;
    owner.scriptObject.Assign(refusing);  // any script object stands for the asking AI
    EXPECT_TRUE(EvaluateGoalCondition(&scripts, 0, &owner)) << "an empty entry";
    EXPECT_FALSE(EvaluateGoalCondition(&scripts, 1, &owner)) << "its handler refuses";
    EXPECT_EQ(g_queriesSeen, 1);
    EXPECT_EQ(g_seen.goal, 1);
    EXPECT_EQ(g_seen.askerWord, zyn::Ptr32<zyn::ScriptObject>(refusing).Word());
    EXPECT_EQ(refusing->Query(), nullptr) << "held only during the question";

    EXPECT_TRUE(EvaluateGoalCondition(&scripts, 2, &owner)) << "an answer left unset takes the goal";
    EXPECT_FALSE(EvaluateGoalCondition(&scripts, 1, nullptr)) << "no AI: the query names none";
    EXPECT_EQ(g_seen.askerWord, 0u);
    owner.scriptObject.Assign(nullptr);
  }
  gc.FullCollect();
}

}  // namespace
