#pragma once
// Her animation channels as states drive them (controllers 0 and 1, the local player only
// where she starts them): entry 171 plays the channels entries 577 and 578 name with entry
// 579's flags and stops them on leaving; entry 175 keeps channel 1 on entry 448's node and
// channel 0 on entry 449's (her object data's default nodes where the entry names none),
// stepping and applying both, and on leaving gives them their default nodes back.
//
//   records: {175, &AnimChannels_Hold, &AnimChannels_Hold, &AnimChannels_HoldExit, nullptr, ...}

namespace zyn {

class StateControl;

void AnimChannels_Play(StateControl* ctx);      // 171 Enter
void AnimChannels_Stop(StateControl* ctx);      // 171 Exit
void AnimChannels_Hold(StateControl* ctx);      // 175 Enter and Continue
void AnimChannels_HoldExit(StateControl* ctx);  // 175 Exit

}  // namespace zyn
