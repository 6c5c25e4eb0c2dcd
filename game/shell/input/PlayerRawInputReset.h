#pragma once
// The players' input lock resets the input through this: the combination device's raw
// keyboard and mouse let go of everything, and the input service's state starts afresh.
//
//   zyn::InstallPlayerRawInputReset();   // the input service's set-up

namespace zyn {

/// Installs the input service as what the players' input lock resets.
void InstallPlayerRawInputReset();

}  // namespace zyn
