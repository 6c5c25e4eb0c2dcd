#pragma once
// The input state a blocking screen saves and gives back: a full-screen movie a graph plays
// holds the player's input from its start to its end, and the game's input resumes as it was.
// Until the shell installs its own, the least one only keeps the count of holds.
//
//   zyn::GraphInputStateSlot().Get().Push();  ...  zyn::GraphInputStateSlot().Get().Pop();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class GraphInputState {
 public:
  virtual ~GraphInputState() = default;
  /// Saves the current input state and holds the input for a blocking screen.
  virtual void Push() = 0;
  /// Gives back the state the matching Push saved.
  virtual void Pop() = 0;
};

/// Counts the holds (a Pop without a Push does nothing).
class LeastGraphInputState final : public GraphInputState {
 public:
  void Push() override { ++depth_; }
  void Pop() override {
    if (depth_ > 0) --depth_;
  }
  uint32_t Depth() const { return depth_; }

 private:
  uint32_t depth_ = 0;
};

ServiceSlot<GraphInputState>& GraphInputStateSlot();

}  // namespace zyn
