#include "game/net/objects/MPGameOverSequence.h"

namespace zyn {

// The state switches before the controller acts, so a controller that calls back into the
// sequence already finds the next state current.
void StartFadingOutState::Step() {
  MPGameOverSequence& sequence = Sequence();
  sequence.current_ = &sequence.fadingOut_;
  sequence.Controller().StartFadeOut();
}

void FadingOutState::Step() { Sequence().Controller().UpdateFadeOut(); }

void FadingOutState::Proceed() {
  MPGameOverSequence& sequence = Sequence();
  sequence.current_ = &sequence.quit_;
  sequence.Controller().Quit();
}

MPGameOverSequence::MPGameOverSequence(MPGameActionController* controller)
    : controller_(controller), startFadingOut_(*this), fadingOut_(*this), quit_(*this) {
  current_ = &startFadingOut_;
}

MPGameOverSequence::~MPGameOverSequence() = default;

void MPGameOverSequence::Step() { current_->Step(); }

void MPGameOverSequence::Proceed() { current_->Proceed(); }

}  // namespace zyn
