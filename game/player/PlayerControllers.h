#pragma once
// The player's state controls: one per controller definition of her object record, built
// from the shared template with each controller's own handler lists, a follower wired to the
// controller its definition names as leader. A record whose definitions fail their check
// gives no controllers, and every use of them is skipped.
//
//   zyn::PlayerControllers controls;
//   controls.Create(*instance);   // from the instance's object record
//   controls.Start();
//   if (zyn::StateControl* first = controls.Get(0)) first->Update();

#include <cstdint>
#include <memory>

#include "game/player/PlayerRecord.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

class Instance;

class PlayerControllers {
 public:
  PlayerControllers() = default;
  ~PlayerControllers();
  PlayerControllers(const PlayerControllers&) = delete;
  PlayerControllers& operator=(const PlayerControllers&) = delete;

  /// Builds the controllers of the instance's record (none when it holds no valid definitions);
  /// null when built, else why none were.
  const char* Create(Instance& instance);
  /// Starts every controller.
  void Start();
  /// Stops and frees every controller.
  void Destroy();

  uint32_t Count() const { return count_; }
  /// Controller `index`, null past the count.
  StateControl* Get(uint32_t index) const { return index < count_ ? controls_[index].get() : nullptr; }

 private:
  std::unique_ptr<StateControl> controls_[PlayerObjectRecord::kMaxControllers];
  uint32_t count_ = 0;
};

}  // namespace zyn
