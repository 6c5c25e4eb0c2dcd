#pragma once
// Before voice chat records, the capture device's mixer is set so that only the microphone
// is heard: every other source line of each wave-in destination is muted. Without a wave-in
// device of the default capture endpoint the mixer steps are skipped (logged once per
// process) and voice goes on.
//
//   zyn::PrepareMicrophone();   // as the PC voice layer is made

namespace zyn {

/// True when a capture device's mixer was prepared.
bool PrepareMicrophone();

}  // namespace zyn
