/*
 * Turns the sources and actions a test has put into the writer into a live player input, then
 * steps it by a manual clock. Tests fill the writer first, call Build once the records are
 * complete, then set device values and call Frame.
 */
#pragma once
// A player over a scripted device with an action map built by the packer's writer.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/shell/input/InputActionEvaluator.h"
#include "game/shell/input/PlayerInput.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/InputActionMapWriter.h"

namespace inputtest {

class EvaluatorFixture : public ::testing::Test {
 protected:
  void Build() {
    bytes = writer.Write();
    map = {bytes.data(), uint32_t(bytes.size())};
    input = std::make_unique<zyn::PlayerInput>(&device);
    input->SetActionMap(map, 0);
    input->Reset();
    Frame();
  }
  void Frame(uint32_t milliseconds = 33) {
    clock.Advance(milliseconds);
    input->Update();
  }
  const zyn::InputActionState& Slot(int index) const { return input->GetEvaluator()->GetSlot(index); }

  ManualClock clock;
  ScriptedInputDevice device{32, 4};
  packer::InputActionMapWriter writer;
  // The map points into these bytes, so they must stay unchanged while the input uses it.
  std::vector<uint8_t> bytes;
  zyn::InputActionMap map;
  std::unique_ptr<zyn::PlayerInput> input;
};

}  // namespace inputtest
