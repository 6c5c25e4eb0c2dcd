// The game's player frame shell: a player's stick feed reads the input service's four analog
// axes while her input binding is active, and nothing otherwise.
#include "game/shell/input/GamePlayerFrameShell.h"

#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PlayerInput.h"
#include "tests/game/player/motion/MotionFixtures.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/InputActionMapWriter.h"

namespace {

namespace Input = zyn::Input;

class GamePlayerFrameShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pad's sticks need no source in this map: the one source is button 3, for the Jump
    // action.
    const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 3, 0.5f, 1.0f);
    writer.AddAction(inputtest::kJump, button).priority = 1;
    bytes = writer.Write();
    map = {bytes.data(), uint32_t(bytes.size())};
    zyn::SetGeneralBankInputData({&map, 1, nullptr, 0});
    Input::InitWithDevice(&device);
  }
  void TearDown() override {
    // The bank was handed a pointer to the fixture's map, so the service stops first and the bank
    // is emptied before the map dies.
    Input::Shutdown();
    zyn::SetGeneralBankInputData({});
  }
  // Her pad's sticks move to these values and the input service reads them.
  void Pad(float leftX, float leftY, float rightX, float rightY) {
    device.Axis(0, leftX);
    device.Axis(1, leftY);
    device.Axis(2, rightX);
    device.Axis(3, rightY);
    // The device values reach the service in Update, so the axes must be set before it runs.
    clock.Advance(33);
    Input::Update(false);
  }

  inputtest::ManualClock clock;
  inputtest::ScriptedInputDevice device{16, 4};
  packer::InputActionMapWriter writer;
  std::vector<uint8_t> bytes;
  zyn::InputActionMap map;
  test_player::MotionRig rig;
  zyn::Player& player = *rig.player;
  // Declared last, so it is destroyed first, while the rig and the device still exist.
  zyn::ScopedService<zyn::PlayerFrameShell> useGameShell{zyn::PlayerFrameShellSlot(), zyn::GetGamePlayerFrameShell()};
};

TEST_F(GamePlayerFrameShellTest, ALocalPlayersStickFeedReadsTheInputServicesFourAxes) {
  Pad(0.0f, -1.0f, 0.25f, -0.5f);
  float axes[4] = {};
  ASSERT_TRUE(zyn::GetPlayerFrameShell().ReadStickAxes(*rig.hero, axes));
  EXPECT_EQ(axes[0], 0.0f);
  EXPECT_EQ(axes[1], -1.0f);
  EXPECT_EQ(axes[2], 0.25f);
  EXPECT_EQ(axes[3], -0.5f);
  // The same feed is now taken through the player's own update, where the left stick's y of -1 has
  // to give a magnitude above zero.
  player.UpdateStickInput();
  EXPECT_GT(player.stickMagnitude, 0.0f) << "the frame's stick feed sees her pushed stick";
}

TEST_F(GamePlayerFrameShellTest, HerControlAxesBecomeHerDevicesViewBasis) {
  // The 9 in each w must not come through: the basis reads back with w at 0, and the third axis,
  // which the call does not take, reads back as zeros.
  ASSERT_TRUE(zyn::GetPlayerFrameShell().SetControlAxes(*rig.hero, {0.0f, 1.0f, 0.0f, 9.0f}, {-1.0f, 0.0f, 0.0f, 9.0f}));
  float a[4], b[4], c[4];
  ASSERT_TRUE(Input::GetPlayerInput(0)->GetViewBasis(a, b, c));
  EXPECT_EQ(a[1], 1.0f);
  EXPECT_EQ(b[0], -1.0f);
  EXPECT_EQ(a[3], 0.0f);
  EXPECT_EQ(c[0], 0.0f) << "a zero third axis";
  EXPECT_EQ(c[2], 0.0f);
  player.controlKind = zyn::Player::kControlRemote;
  const zyn::Vector3 x = {1.0f, 0.0f, 0.0f, 0.0f}, y = {0.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_FALSE(zyn::GetPlayerFrameShell().SetControlAxes(*rig.hero, x, y)) << "a replica has no input device";
}

TEST_F(GamePlayerFrameShellTest, WithoutAnActiveInputBindingTheAxesAreLeftAlone) {
  Pad(1.0f, 1.0f, 1.0f, 1.0f);
  struct Case {
    const char* what;
    uint32_t controlKind;
    int32_t device;
    bool inputUp;
  };
  const Case cases[] = {
      {"a replica has no input binding", zyn::Player::kControlRemote, 0, true},
      {"her device has no input state", zyn::Player::kControlLocal, 1, true},
      {"the input service is shut down", zyn::Player::kControlLocal, 0, false},
  };
  // The shutdown case has to stay last, because the loop does not start the service again. Each
  // case sets both player fields, so nothing carries over from the one before. TearDown then calls
  // Shutdown a second time.
  for (const Case& c : cases) {
    player.controlKind = c.controlKind;
    player.inputDevice = c.device;
    if (!c.inputUp) Input::Shutdown();
    // 7 lies outside the range of a stick axis, so finding it afterwards shows that a refused read
    // wrote nothing there.
    float axes[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    EXPECT_FALSE(zyn::GetPlayerFrameShell().ReadStickAxes(*rig.hero, axes)) << c.what;
    EXPECT_EQ(axes[0], 7.0f) << c.what;
    EXPECT_EQ(axes[3], 7.0f) << c.what;
  }
  float axes[4] = {7.0f, 7.0f, 7.0f, 7.0f};
  EXPECT_FALSE(zyn::GetPlayerFrameShell().ReadStickAxes(rig.world.Add(90), axes)) << "no player";
}

}  // namespace
