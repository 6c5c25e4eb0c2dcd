/*
 * Plays the end of a match as a sequence that Update steps once per call. The controller built in
 * Enter carries out its actions: it starts the screen fade, lets the sequence proceed once the
 * fade rests, then sets the tracker state and announces the step.
 */
#include "game/net/session/machine/NetSessionState_GameOver.h"

#include "engine/fx/EffectsLayer.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionManager.h"

namespace zyn {
namespace {

bool IsFadeSettled(int channel) {
  const EffectsLayer& effects = GetEffectsLayer();
  return effects.GetFadeChannel(channel) == effects.GetFadeTarget(channel);
}

}  // namespace

void ConcreteController::StartFadeOut() {
  if (IsFadeSettled(kFadeChannel)) SetFadeChannelTarget(kFadeChannel, kFadeTarget, kFadeFrames);
}

void ConcreteController::UpdateFadeOut() {
  if (IsFadeSettled(kFadeChannel) && sequence_ != nullptr) sequence_->Proceed();
}

void ConcreteController::Quit() {
  GetNetMatchServices().SetTrackerState(TrackerState::kWaitForGame);
  manager_.AnnounceState();
}

void NetSessionState_GameOver::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  // The controller holds a reference to current_, still null while the sequence is being built,
  // hence the null test in UpdateFadeOut.
  sequence_ = std::make_unique<MPGameOverSequence>(new ConcreteController(manager_, current_));
  current_ = sequence_.get();
}

void NetSessionState_GameOver::Update() {
  if (sequence_ != nullptr) sequence_->Step();
}

bool NetSessionState_GameOver::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  current_ = nullptr;
  sequence_.reset();
  return true;
}

}  // namespace zyn
