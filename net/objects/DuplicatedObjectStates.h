#pragma once
// The states every duplicated object runs through, from Initial to MasterRemoved or
// DuplicaRemoved, and Faulty for an operation no state accepts.

#include "net/objects/StateMachine.h"

namespace Corvane {

class DuplicatedObjectStates {
 public:
  using Result = StateMachine::Result;
  using QEvent = StateMachine::QEvent;

  static Result InitialPseudoState(StateMachine& m, QEvent& e);
  static Result Root(StateMachine& m, QEvent& e);
  static Result Faulty(StateMachine& m, QEvent& e);
  static Result Initial(StateMachine& m, QEvent& e);
  static Result Master(StateMachine& m, QEvent& e);
  static Result MasterCreated(StateMachine& m, QEvent& e);
  static Result MasterCreatedNoID(StateMachine& m, QEvent& e);
  static Result MasterPublished(StateMachine& m, QEvent& e);
  static Result MasterRemoved(StateMachine& m, QEvent& e);
  static Result Duplica(StateMachine& m, QEvent& e);
  static Result DuplicaPublished(StateMachine& m, QEvent& e);
  static Result DuplicaFetching(StateMachine& m, QEvent& e);
  static Result DuplicaReady(StateMachine& m, QEvent& e);
  static Result DuplicaRemoved(StateMachine& m, QEvent& e);
};

}  // namespace Corvane
