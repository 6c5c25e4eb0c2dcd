#include "net/objects/StateMachine.h"

#include <cassert>

namespace Corvane {

namespace {

constexpr uint32_t kMaxDepth = 16;

void Signal(StateMachine& machine, StateMachine::State state, uint16_t signal) {
  StateMachine::QSimpleEvent event(signal);
  state(machine, event);
}

}  // namespace

StateMachine::StateMachine(State initial) : state_(&Top), initial_(initial) {}

void StateMachine::Start() {
  // The pseudo-state's initial transition sets the state to its target.
  state_ = initial_;
  QSimpleEvent init(kSignalInitial);
  initial_(*this, init);
  FollowInitialTransitions();
}

StateMachine::State StateMachine::ParentOf(StateMachine& machine, State state) {
  QSimpleEvent query(kSignalQuery);
  return state(machine, query).next;
}

bool StateMachine::IsIn(State state) const {
  for (State s = state_; s != nullptr; s = ParentOf(const_cast<StateMachine&>(*this), s)) {
    if (s == state) return true;
  }
  return false;
}

void StateMachine::FollowInitialTransitions() {
  // A state whose initial transition moves the state on is entered along the path from it
  // down to the new state; states that take none leave the state where it is.
  for (;;) {
    State from = state_;
    QSimpleEvent init(kSignalInitial);
    from(*this, init);
    if (state_ == from) return;
    State path[kMaxDepth];
    uint32_t depth = 0;
    for (State s = state_; s != from && s != nullptr && depth < kMaxDepth; s = ParentOf(*this, s)) path[depth++] = s;
    while (depth > 0) Signal(*this, path[--depth], kSignalEntry);
  }
}

bool StateMachine::Dispatch(QEvent& event) {
  bool handled = false;
  do {
    event.redispatch = 0;
    handled = false;
    // The top state handles nothing: reaching it leaves the event unhandled.
    for (State s = state_; s != nullptr && s != &Top;) {
      handling_ = s;
      Result r = s(*this, event);
      if (r.next == nullptr) {
        handled = true;
        break;
      }
      s = r.next;
    }
    handling_ = nullptr;
  } while (event.redispatch != 0);
  return handled;
}

void StateMachine::Compute(State source, State target, TransitionRecord& site) {
  State sourceChain[kMaxDepth];
  State targetChain[kMaxDepth];
  uint32_t sourceDepth = 0;
  uint32_t targetDepth = 0;
  for (State s = source; s != nullptr && sourceDepth < kMaxDepth; s = ParentOf(*this, s)) sourceChain[sourceDepth++] = s;
  for (State s = target; s != nullptr && targetDepth < kMaxDepth; s = ParentOf(*this, s)) targetChain[targetDepth++] = s;
  // Strip the common ancestors from the top; a self-transition leaves and re-enters.
  while (sourceDepth > 0 && targetDepth > 0 && sourceChain[sourceDepth - 1] == targetChain[targetDepth - 1] &&
         !(source == target && sourceDepth == 1)) {
    --sourceDepth;
    --targetDepth;
  }
  if (source == target) {
    sourceDepth = 1;
    targetDepth = 1;
  }
  auto add = [&site](uint8_t code, State state) {
    assert(site.count_ < TransitionRecord::kMaxSteps);
    site.codes_ |= uint32_t{code} << (2 * site.count_);
    site.states_[site.count_++] = state;
  };
  for (uint32_t i = 0; i < sourceDepth; ++i) add(TransitionRecord::kStepExit, sourceChain[i]);
  for (uint32_t i = targetDepth; i > 0; --i) add(TransitionRecord::kStepEnter, targetChain[i - 1]);
}

StateMachine::Result StateMachine::Transition(State target, TransitionRecord& site) {
  State source = handling_ != nullptr ? handling_ : state_;
  // Exits from the current state up to the handling one vary with the current state.
  for (State s = state_; s != source && s != nullptr; s = ParentOf(*this, s)) Signal(*this, s, kSignalExit);
  std::call_once(site.computed_, [&] { Compute(source, target, site); });
  state_ = target;
  for (uint8_t i = 0; i < site.count_; ++i) {
    uint8_t code = (site.codes_ >> (2 * i)) & 3u;
    Signal(*this, site.states_[i], code == TransitionRecord::kStepExit ? kSignalExit : kSignalEntry);
  }
  FollowInitialTransitions();
  return Handled();
}

}  // namespace Corvane
