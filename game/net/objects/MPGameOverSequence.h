#pragma once
// The game-over sequence of a multiplayer match: start the screen fade, wait until it has
// finished, then leave for the wait-for-game screen. Three small states take turns; the
// controller performs what each asks and tells the sequence when its wait is over.
//
//   auto sequence = std::make_unique<MPGameOverSequence>(new MyController(...));
//   each frame: sequence->Step();          // the controller calls Proceed() once faded
//   on leaving the game-over state: sequence.reset();   // also deletes the controller

#include <memory>

namespace zyn {

class MPGameOverSequence;

/// What the sequence asks to be done; the game-over session state implements it.
class MPGameActionController {
 public:
  virtual void StartFadeOut() = 0;
  /// Called every step while fading; calls the sequence's Proceed once the fade is done.
  virtual void UpdateFadeOut() = 0;
  virtual void Quit() = 0;
  virtual ~MPGameActionController() = default;
};

/// One step of the sequence; the base ignores both calls.
class MPGameState {
 public:
  explicit MPGameState(MPGameOverSequence& sequence) : sequence_(sequence) {}
  virtual ~MPGameState() = default;
  MPGameState(const MPGameState&) = delete;
  MPGameState& operator=(const MPGameState&) = delete;
  /// Every frame while current.
  virtual void Step() {}
  /// When the controller's wait is over.
  virtual void Proceed() {}

 protected:
  MPGameOverSequence& Sequence() const { return sequence_; }

 private:
  MPGameOverSequence& sequence_;
};

/// Moves on to fading and starts the fade.
class StartFadingOutState final : public MPGameState {
 public:
  using MPGameState::MPGameState;
  void Step() override;
};

/// Lets the controller watch the fade; once it is done, moves on to quit and quits.
class FadingOutState final : public MPGameState {
 public:
  using MPGameState::MPGameState;
  void Step() override;
  void Proceed() override;
};

/// The end: further steps do nothing.
class QuitState final : public MPGameState {
 public:
  using MPGameState::MPGameState;
};

class MPGameOverSequence {
 public:
  /// Takes the controller (owned); starts with the start-fading-out state.
  explicit MPGameOverSequence(MPGameActionController* controller);
  /// The states go, then the controller.
  ~MPGameOverSequence();
  MPGameOverSequence(const MPGameOverSequence&) = delete;
  MPGameOverSequence& operator=(const MPGameOverSequence&) = delete;

  /// The current state's step.
  void Step();
  /// The current state's proceed.
  void Proceed();

  MPGameActionController& Controller() const { return *controller_; }
  const MPGameState* Current() const { return current_; }
  const MPGameState* StartFadingOut() const { return &startFadingOut_; }
  const MPGameState* FadingOut() const { return &fadingOut_; }
  const MPGameState* Quitting() const { return &quit_; }

 private:
  friend class StartFadingOutState;
  friend class FadingOutState;

  // Declared first, so it is destroyed after the states.
  std::unique_ptr<MPGameActionController> controller_;
  MPGameState* current_ = nullptr;
  StartFadingOutState startFadingOut_;
  FadingOutState fadingOut_;
  QuitState quit_;
};

}  // namespace zyn
