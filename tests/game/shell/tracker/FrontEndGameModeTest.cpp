// The front end's game mode: entering the main menu makes mode 0 current (the session's mode
// when back from a network game) and selects map 0 of the base table only when the mode's
// entry lists maps.

#include <gtest/gtest.h>

#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/RecordingSets.h"
#include "tools/packer/archives/BankWriters.h"

namespace zyn::test {
namespace {

constexpr uint16_t kPackMap = 0x0302;  // map 2 of pack 3


// Mode 0 lists the map den; mode 4 lists none; mode 6 lists den.
class FrontEndGameModeTest : public ObjectTest {
 protected:
  FrontEndGameModeTest() {
    AddObjectList("2\n7,GlobalGameFlow\n9,den\n");
    ReadObjectList();
    packer::GameFlowSource flow;
    packer::MapSource den;
    den.unitId = 9;
    for (uint32_t mode : {0u, 4u, 6u}) {
      packer::GameModeSource source;
      source.mode = mode;
      if (mode != 4) source.maps.push_back(den);
      flow.modes.push_back(source);
    }
    packer::ObjectContents object;
    object.objectId = 7;
    packer::WriteGameFlowRecord(flow, &object);
    AddObject("GlobalGameFlow", object);
    ForgetGlobalGameFlow();  // earlier game starts in this program leave it marked loaded
    LoadGlobalGameFlow();
    ResetGameFlowState();
    SetPCGameShell(&shell);
  }
  ~FrontEndGameModeTest() override {
    GetMainTracker().Reset();
    SetPCGameShell(nullptr);
    if (ObjectRecord* flow = IsObjectResident(7)) ReleaseResidentObject(flow);
    ForgetGlobalGameFlow();
  }

  // Enters the main menu with an entry reason from a game in `mode` on the pack's map.
  void EnterMainMenu(int32_t reason) {
    MainTracker& tracker = GetMainTracker();
    tracker.Reset();
    tracker.currentState = MainTracker::kPlayGame;
    static_cast<StateMainMenu*>(tracker.GetState(MainTracker::kMainMenu))->entryReason = reason;
    SetCurrentGameMode(9);
    SetSelectedMapWord(kPackMap);
    tracker.SetState(MainTracker::kMainMenu);
  }

  ::test::LoopLayers layers;
  ::test::RecordingNet net;
  ::test::ScopedNetManager useNet{net};
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
};

TEST_F(FrontEndGameModeTest, EnteringTheFrontEndSelectsItsGameMode) {
  ASSERT_NE(GetGlobalGameFlow(), nullptr);
  struct Case {
    int32_t reason;
    uint16_t sessionState;  // 9: in a session
    int32_t sessionMode;
    int32_t mode;
    uint16_t mapWord;
  };
  const Case cases[] = {
      {1, 0, 6, 0, kFirstBaseMapWord},  // first start: mode 0, whose entry lists den
      {2, 0, 6, 0, kFirstBaseMapWord},  // back from an offline game: mode 0 whatever the session says
      {2, 9, 6, 6, kFirstBaseMapWord},  // back from a session: the session's mode
      {2, 9, 4, 4, kPackMap},           // a mode without maps keeps the selected map
      {2, 9, 5, 5, kPackMap},           // a mode without an entry keeps it too
  };
  for (const Case& c : cases) {
    layers.net.sessionState = c.sessionState;
    net.sessionState = c.sessionState;
    net.Params().gameMode = static_cast<uint32_t>(c.sessionMode);
    EnterMainMenu(c.reason);
    EXPECT_EQ(GetCurrentGameMode(), c.mode) << c.reason << " " << c.sessionState << " " << c.sessionMode;
    EXPECT_EQ(GetSelectedMapWord(), c.mapWord) << c.reason << " " << c.sessionState << " " << c.sessionMode;
  }
}

}  // namespace
}  // namespace zyn::test
