/*
 * Maps the setting to a thread mode; only 0 and 1 consult the processor count, so 4 processors
 * give mode 1 and 8 give mode 2.
 */
#include "engine/render/dx11/PCDX11ThreadMode.h"

namespace zyn {

int32_t ChooseThreadMode(int32_t multiCoreFlushMode, uint32_t logicalProcessors) {
  switch (multiCoreFlushMode) {
    case 0:
    case 1:
      return logicalProcessors < kProcessorsForBuildThread ? kThreadModeDrawThread : kThreadModeBuildThread;
    case 2:
      return kThreadModeDrawThread;
    case 3:
      return kThreadModeBuildThread;
    case 5:
      return kThreadModeInline;
    default:
      return kThreadModeBuildThreadInline;
  }
}

}  // namespace zyn
