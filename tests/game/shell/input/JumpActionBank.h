#pragma once
// What the whole-chain input tests run on: a scratch settings folder (no stored bindings) and
// a general bank whose one action map fires kJump from logical button 3 (Space, pad A), in
// force for the object's lifetime.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/shell/data/GeneralBank.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/InputActionMapWriter.h"

namespace inputtest {

class JumpActionBank {
 public:
  /// `scratchName` names the settings folder of this test program's runs.
  explicit JumpActionBank(const std::string& scratchName) {
    const std::string config = ScratchPath(scratchName);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::remove((config + "/vallorn/settings.ini").c_str());
    packer::InputActionMapWriter writer;
    const uint8_t jump = writer.AddSource(zyn::kInputSourceButton, 3, 0.5f, 1.0f);  // logical 3: Space, pad A
    writer.AddAction(kJump, jump).priority = 1;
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
