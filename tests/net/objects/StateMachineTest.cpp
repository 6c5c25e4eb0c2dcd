// The hierarchical state machine: exits and entries through the least common ancestor,
// initial transitions, re-dispatch and replayed transition records.

#include <gtest/gtest.h>

#include <string>

#include "net/objects/StateMachine.h"

namespace {

using Corvane::StateMachine;

// Top > A > (A1, A2 > A21); Top > B.
class Machine : public StateMachine {
 public:
  Machine() : StateMachine(&Pseudo) { Start(); }
  std::string log;
  bool redispatchOnce = false;
  int handledInB = 0;

  static constexpr uint16_t kToA21 = kFirstUserSignal;
  static constexpr uint16_t kToB = kFirstUserSignal + 1;
  static constexpr uint16_t kToA = kFirstUserSignal + 2;
  static constexpr uint16_t kCount = kFirstUserSignal + 3;

  static Machine& M(StateMachine& m) { return static_cast<Machine&>(m); }
  static Result Note(StateMachine& m, QEvent& e, const char* name, State parent) {
    if (e.signal == kSignalEntry) M(m).log += std::string("+") + name;
    if (e.signal == kSignalExit) M(m).log += std::string("-") + name;
    return e.signal == kSignalEntry || e.signal == kSignalExit ? Handled() : Parent(parent);
  }
  static Result Pseudo(StateMachine& m, QEvent&) { return m.InitialTransition(&A); }
  static Result A(StateMachine& m, QEvent& e) {
    if (e.signal == kSignalInitial) return m.InitialTransition(&A1);
    if (e.signal == kToB) {
      if (M(m).redispatchOnce) {
        M(m).redispatchOnce = false;
        e.redispatch = 1;
      }
      static TransitionRecord site;
      return m.Transition(&B, site);
    }
    return Note(m, e, "A", &Top);
  }
  static Result A1(StateMachine& m, QEvent& e) {
    if (e.signal == kToA21) {
      static TransitionRecord site;
      return m.Transition(&A21, site);
    }
    return Note(m, e, "A1", &A);
  }
  static Result A2(StateMachine& m, QEvent& e) { return Note(m, e, "A2", &A); }
  static Result A21(StateMachine& m, QEvent& e) { return Note(m, e, "A21", &A2); }
  static Result B(StateMachine& m, QEvent& e) {
    if (e.signal == kToA) {
      static TransitionRecord site;
      return m.Transition(&A, site);
    }
    if (e.signal == kToB) {
      ++M(m).handledInB;
      return Handled();
    }
    return Note(m, e, "B", &Top);
  }
};

TEST(StateMachineTest, StartsByEnteringDownThroughInitialTransitions) {
  Machine m;
  EXPECT_EQ(m.log, "+A1");
  EXPECT_EQ(m.GetState(), &Machine::A1);
  EXPECT_TRUE(m.IsIn(&Machine::A));
}

TEST(StateMachineTest, TransitionsExitAndEnterThroughTheCommonAncestor) {
  Machine m;
  m.log.clear();
  StateMachine::QSimpleEvent toA21(Machine::kToA21);
  EXPECT_TRUE(m.Dispatch(toA21));
  EXPECT_EQ(m.log, "-A1+A2+A21");
  m.log.clear();
  // Handled by A while in A21: the exits from A21 up to A are taken before A's own.
  StateMachine::QSimpleEvent toB(Machine::kToB);
  EXPECT_TRUE(m.Dispatch(toB));
  EXPECT_EQ(m.log, "-A21-A2-A+B");
  m.log.clear();
  StateMachine::QSimpleEvent toA(Machine::kToA);
  EXPECT_TRUE(m.Dispatch(toA));
  EXPECT_EQ(m.log, "-B+A+A1");
}

TEST(StateMachineTest, ReplayedRecordsGiveTheSameChainFromEveryMachine) {
  for (int round = 0; round < 3; ++round) {
    Machine m;
    m.log.clear();
    StateMachine::QSimpleEvent toB(Machine::kToB);
    m.Dispatch(toB);
    StateMachine::QSimpleEvent toA(Machine::kToA);
    m.Dispatch(toA);
    EXPECT_EQ(m.log, "-A1-A+B-B+A+A1") << "round " << round;
  }
}

TEST(StateMachineTest, RedispatchDeliversTheEventAgainInTheNewState) {
  Machine m;
  m.redispatchOnce = true;
  StateMachine::QSimpleEvent toB(Machine::kToB);
  EXPECT_TRUE(m.Dispatch(toB));
  EXPECT_EQ(m.GetState(), &Machine::B);
  EXPECT_EQ(m.handledInB, 1);
}

TEST(StateMachineTest, AnEventNoStateTakesIsUnhandled) {
  Machine m;
  StateMachine::QSimpleEvent other(Machine::kCount + 1);
  EXPECT_FALSE(m.Dispatch(other));
  EXPECT_EQ(m.GetState(), &Machine::A1);
}

}  // namespace
