#pragma once
// How long her candidate's jump state (entry 90 of controller 0) lasted: its Enter and Exit
// stamp the game clock on the candidate record, so a flight onto a moving target can take
// the time already spent off its planned flight time.
//
//   records: Running(90, &Candidate_StampStart, nullptr, &Candidate_StampEnd, nullptr)

namespace zyn {

class StateControl;

/// Entry 90 Enter: the candidate record's start stamp = the game clock.
void Candidate_StampStart(StateControl* ctx);
/// Entry 90 Exit: the candidate record's end stamp = the game clock.
void Candidate_StampEnd(StateControl* ctx);

}  // namespace zyn
