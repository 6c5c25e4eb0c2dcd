#pragma once
// Whether the session's replicated rules ask for a running round: the rules' requested
// round state (their state dataset's next state) is 3. A station that takes a session over
// while its level loads closes the session then, as the round under the old host cannot
// be carried on. No rules object: no round.
//
//   if (zyn::IsRoundRequested()) ... the session closes ...

namespace zyn {

/// The requested round state of a running round.
inline constexpr int kRoundStateRunning = 3;

/// True when the session's rules object exists and asks for a running round.
bool IsRoundRequested();

}  // namespace zyn
