#pragma once
// What the whole-chain input tests run on: a scratch settings folder (no stored bindings) and
// a general bank whose one action map fires kJump from logical button 3 (Space, pad A), or
// the actions the test binds to logical buttons, in force for the object's lifetime.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/shell/data/GeneralBank.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/InputActionMapWriter.h"

namespace inputtest {

/// An action slot fired while a logical button is at least half down.
struct ButtonAction {
  uint16_t logicalButton;
  int action;
};

class JumpActionBank {
 public:
  /// `scratchName` names the settings folder of this test program's runs; logical 3 is Space
  /// and pad A.
  explicit JumpActionBank(const std::string& scratchName) : JumpActionBank(scratchName, {{3, kJump}}) {}
  JumpActionBank(const std::string& scratchName, const std::vector<ButtonAction>& actions) {
    const std::string config = ScratchPath(scratchName);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::remove((config + "/vallorn/settings.ini").c_str());
    packer::InputActionMapWriter writer;
    for (const ButtonAction& a : actions) {
      const uint8_t source = writer.AddSource(zyn::kInputSourceButton, a.logicalButton, 0.5f, 1.0f);
      writer.AddAction(a.action, source).priority = 1;
    }
    bytes_ = writer.Write();
    map_ = {bytes_.data(), uint32_t(bytes_.size())};
    zyn::SetGeneralBankInputData({&map_, 1, nullptr, 0});
  }
  ~JumpActionBank() {
    zyn::SetGeneralBankInputData({});
    unsetenv("XDG_CONFIG_HOME");
  }
  JumpActionBank(const JumpActionBank&) = delete;
  JumpActionBank& operator=(const JumpActionBank&) = delete;

 private:
  std::vector<uint8_t> bytes_;
  zyn::InputActionMap map_;
};

}  // namespace inputtest
