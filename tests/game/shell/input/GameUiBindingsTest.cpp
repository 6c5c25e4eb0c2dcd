// The key-binding screen's answers over the real input chain: the remap device's codes, the
// save into the "Controls" settings, the defaults, and the raw keyboard's next key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/padshock/PadShock.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/InputRemapDevice.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/loop/GameUiServices.h"
#include "game/ui/menus/options/UiBindingServices.h"
#include "platform/registry/SettingsFile.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tests/game/shell/input/JumpActionBank.h"
#include "tests/game/shell/input/ScriptedPadSource.h"

namespace {

namespace Input = zyn::Input;

// The action's number is also its key name in the settings section, which is why the save is read
// back under "3".
constexpr int32_t kJumpAction = 3;
constexpr uint16_t kSpaceScan = 0x39, kWScan = 0x11, kSScan = 0x1F;
// A keyboard key's code is this base plus its scan code: Space is 128 + 57 = 185 and W is 128 + 17
// = 145.
constexpr int32_t kKeyCodeBase = 128;
constexpr int32_t kSpaceCode = kKeyCodeBase + kSpaceScan, kWCode = kKeyCodeBase + kWScan;

// Copies just the filled part of the array; entries past the returned count are uninitialised.
std::vector<uint16_t> Bound(int32_t action) {
  uint16_t codes[zyn::UiBindingServices::kSlotsPerAction];
  const int32_t count = zyn::GetGameUiBindingServices().BoundCodes(action, codes);
  return std::vector<uint16_t>(codes, codes + count);
}

bool Has(const std::vector<uint16_t>& codes, int32_t code) {
  for (const uint16_t c : codes)
    if (c == code) return true;
  return false;
}

// Takes every code but the one it refuses.
class ChoosyReceiver final : public zyn::UiNextInputReceiver {
 public:
  // The code is recorded before the answer is given, so refused keys show up in the list too.
  // Returning true takes the key and ends the offers.
  bool ReceiveNextInput(int32_t code) override {
    offered.push_back(code);
    return code != refused;
  }
  int32_t refused = -1;
  std::vector<int32_t> offered;
};

class GameUiBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Input::Init()); }
  void TearDown() override {
    // The receiver is a local of the test body and is already gone here, so the services must let
    // go of its address before anything else runs.
    zyn::GetGameUiBindingServices().SetNextInputReceiver(nullptr);
    Input::Shutdown();
    zyn::GetInputMode() = {};
    zyn::PadShock::Reset();
  }
  // Sends one raw keyboard record down the window message path; flags of 0 mean the key went down,
  // kKeyBreak that it came up.
  void Key(uint16_t scan, bool down) {
    platform::RawInputRecord record{};
    record.kind = platform::RawInputRecord::kKeyboard;
    record.keyboard = {scan, uint16_t(down ? 0 : platform::kKeyBreak), 32};
    zyn::ForwardInputMessage(platform::kMessageRawInput, 0, 0, &record);
  }

  inputtest::ManualClock clock;
  inputtest::ScriptedPadSource pads;
  // The clock, pads and bank are members, so they are in place before SetUp starts the input
  // service.
  inputtest::JumpActionBank bank{"game_ui_bindings"};
};

TEST_F(GameUiBindingsTest, ChangesReachTheRemapDeviceAndTheControlsSectionAndTheDefaultsComeBack) {
  zyn::UiBindingServices& bindings = zyn::GetGameUiBindingServices();
  ASSERT_TRUE(Has(Bound(kJumpAction), kSpaceCode)) << "Space jumps by default";
  bindings.RemoveBinding(kJumpAction, kSpaceCode);
  bindings.AddBinding(kJumpAction, kWCode);
  EXPECT_FALSE(Has(Bound(kJumpAction), kSpaceCode));
  EXPECT_TRUE(Has(Bound(kJumpAction), kWCode));

  bindings.SaveBindings();
  // A fresh settings object reads the default path, so the check sees what SaveBindings stored and
  // not the remap device's own state. The text is the decimal code, "145" for W.
  platform::SettingsFile stored(platform::SettingsFile::DefaultPath());
  std::string text;
  ASSERT_TRUE(stored.ReadString(zyn::kControlsKeyPath, "3", &text));
  EXPECT_EQ(text, std::to_string(kWCode)) << "the keyboard and mouse codes of the Jump action";

  bindings.ResetToDefaults();
  EXPECT_TRUE(Has(Bound(kJumpAction), kSpaceCode));
  EXPECT_FALSE(Has(Bound(kJumpAction), kWCode));
}

TEST_F(GameUiBindingsTest, TheRawKeyboardOffersKeysUntilTheReceiverTakesOne) {
  ChoosyReceiver receiver;
  receiver.refused = kSpaceCode;
  zyn::GetGameUiBindingServices().SetNextInputReceiver(&receiver);
  // Space (185) is offered and refused, so the receiver stays. W (145) is accepted and ends the
  // listening, so S (159) is not offered.
  Key(kSpaceScan, true);
  Key(kWScan, true);
  Key(kSScan, true);
  EXPECT_EQ(receiver.offered, (std::vector<int32_t>{kSpaceCode, kWCode})) << "dropped once W was taken";
}

}  // namespace
