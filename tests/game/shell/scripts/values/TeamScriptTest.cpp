// A script class holding a game-team value scores through the team's natives: the packer's
// assembler builds the classes, the natives bind at linking, and the method runs in the VM.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/values/GameTeamNatives.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace {

// The team value type and a class whose Score method adds 3 to team 4 and reads the score
// into its member at 8.
constexpr const char* kTeamTypes = R"(
type gameteam 7960
  package game "code/game/script/game/game"
  linkorder 0
  nativevalue
  method IsTeam native locals 4
    result bool
  endmethod
  method Score native locals 4
    result int
  endmethod
  method SetScore native locals 8
    arg int points 4
  endmethod
  method AddScore native locals 8
    arg int points 4
  endmethod
  method PlayerCount native locals 4
    result int
  endmethod
  method TeamNumber native locals 4
    result int
  endmethod
end
type scorer 7961
  package game "code/game/script/game/game"
  linkorder 1
  membersize 12
  member native@7960:gameteam team 4 = record(4)
  member int seen 8
  method Score locals 4
    int 3
    member.addr 4
    native @7960:3
    member.addr 8
    member.addr 4
    native @7960:1
    ret
  endmethod
end
)";

class TeamScriptTest : public ScriptTypeTest {
 protected:
  TeamScriptTest() {
    ResetGameTeams();
    zyn::InstallGameNatives();
    zyn::RegisterNativeScriptTypes();
    types.emplace(Assemble(kTeamTypes));
  }
  ~TeamScriptTest() override {
    held = zyn::GCObjectRef();
    types.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
    zyn::UninstallGameNatives();
    ResetGameTeams();
  }
  std::optional<LoadedScriptTypes> types;
  zyn::GCObjectRef held;
};

TEST_F(TeamScriptTest, AScriptScoresForItsTeam) {
  zyn::ScriptType* scorer = types->Find(7961);
  ASSERT_NE(scorer, nullptr);
  ASSERT_TRUE(scorer->IsLinked());
  held = zyn::GCObjectRef(scorer->CreateObject());
  auto* object = static_cast<zyn::ScriptObject*>(held.Get());
  object->Init();
  const zyn::MethodRecord* score = scorer->FindMethod(Id("Score"));
  ASSERT_NE(score, nullptr);
  object->CallMethod(score, 0, nullptr, nullptr);
  object->CallMethod(score, 0, nullptr, nullptr);
  int32_t seen = 0;
  std::memcpy(&seen, object->Members() + 8, sizeof seen);
  EXPECT_EQ(seen, 6);
  EXPECT_EQ(GameTeamOf(4).score, 6);
  EXPECT_EQ(GameTeamOf(0).score, 0) << "the value holds team 4 from its initial value";
}

}  // namespace
}  // namespace test
