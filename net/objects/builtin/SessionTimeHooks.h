#pragma once
// The session time that dataset updates and station states are stamped with, read through
// two process-wide hooks: the session-clock extension installs the session clock's time
// in both while it lives; without it the time is 0.
//
//   object.UpdateDataSet(&object.m_dsState, Corvane::GetDataSetUpdateTime());
//   Corvane::SetSessionTimeHooks(&SessionClock::GetTime, &SessionClock::GetTime);

#include "net/kit/time/Time.h"

namespace Corvane {

using SessionTimeHook = Time (*)();

/// The time of dataset updates and refreshes: the hook's, 0 without one.
Time GetDataSetUpdateTime();
/// The time of station state updates: the hook's, 0 without one.
Time GetStationStateTime();
/// Installs the two hooks (null: none).
void SetSessionTimeHooks(SessionTimeHook dataSets, SessionTimeHook stationStates);
SessionTimeHook GetDataSetTimeHook();

}  // namespace Corvane
