#pragma once
// A hierarchical state machine. A state is a function that handles an event and answers
// null, or answers its parent state so that the parent gets the event. Transitions exit up
// to the least common ancestor of the handling state and the target, enter down to the
// target and follow its initial transitions.
//
//   StateMachine::Result Idle(StateMachine& m, QEvent& e) {
//     if (e.signal == kGo) { static TransitionRecord site; return m.Transition(Busy, site); }
//     return Parent(Root);
//   }
//
// Each transition site keeps one record, computed on its first use from any thread, that
// replays the exits and entries from the handling state to the target without asking the
// states for their parents again.

#include <cstdint>
#include <mutex>

namespace Corvane {

class StateMachine {
 public:
  /// An event: its signal, and the flag a handler sets to have it delivered again after
  /// its transition.
  struct QEvent {
    explicit QEvent(uint16_t s) : signal(s) {}
    virtual ~QEvent() = default;
    uint16_t signal;
    uint8_t redispatch = 0;
  };
  /// An event that carries only its signal.
  struct QSimpleEvent : QEvent {
    using QEvent::QEvent;
  };

  struct Result;
  using State = Result (*)(StateMachine&, QEvent&);
  /// A handler's answer: null when handled, else the state to ask next.
  struct Result {
    State next;
  };

  static constexpr uint16_t kSignalQuery = 0;
  static constexpr uint16_t kSignalInitial = 1;
  static constexpr uint16_t kSignalEntry = 2;
  static constexpr uint16_t kSignalExit = 3;
  /// The first signal free for events of the machine's own.
  static constexpr uint16_t kFirstUserSignal = 4;

  /// The exits and entries of one transition site, as 2-bit codes beside their states.
  class TransitionRecord {
   public:
    static constexpr uint32_t kMaxSteps = 12;
    static constexpr uint8_t kStepExit = 1;
    static constexpr uint8_t kStepEnter = 2;

   private:
    friend class StateMachine;
    std::once_flag computed_;
    uint32_t codes_ = 0;
    uint8_t count_ = 0;
    State states_[kMaxSteps] = {};
  };

  /// The top state: handles nothing and has no parent.
  static Result Top(StateMachine&, QEvent&) { return {nullptr}; }
  static constexpr Result Handled() { return {nullptr}; }
  static constexpr Result Parent(State parent) { return {parent}; }

  virtual ~StateMachine() = default;

  /// Delivers the event from the current state up to the top, again while a handler asks
  /// for it. True when a state handled it.
  bool Dispatch(QEvent& event);
  /// Called by a state's initial transition (signal 1): moves the state down to `target`.
  Result InitialTransition(State target) {
    state_ = target;
    return Handled();
  }
  /// Called by a handling state: leaves for `target` through the site's record.
  Result Transition(State target, TransitionRecord& site);
  State GetState() const { return state_; }
  /// True when the current state is `state` or lies below it.
  bool IsIn(State state) const;

 protected:
  /// Starts in `initial`, whose initial transition (signal 1) leads the way down.
  explicit StateMachine(State initial);
  /// Enters from the top down to the initial pseudo-state's target.
  void Start();

 private:
  static State ParentOf(StateMachine& machine, State state);
  void FollowInitialTransitions();
  void Compute(State source, State target, TransitionRecord& site);

  State state_;
  State initial_;
  State handling_ = nullptr;  // the state whose handler is running, while dispatching
};

}  // namespace Corvane
