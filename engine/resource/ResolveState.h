#pragma once
// State the loader's files share: the hooks higher layers install.

namespace zyn {

/// Runs the script system's pending-link step when one is installed.
void RunResolvePendingLinkStep();

}  // namespace zyn
