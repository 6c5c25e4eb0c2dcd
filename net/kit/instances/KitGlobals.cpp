#include "net/kit/instances/KitGlobals.h"

namespace Corvane {

PseudoGlobalVariable<const char16_t*> BindAddress(u"");
PseudoGlobalVariable<uint16_t> DefaultPort(kDefaultKitPort);
PseudoGlobalVariable<uint32_t> SlidingWindowQueueThreshold(kSlidingWindowQueueThreshold);
PseudoGlobalVariable<uint32_t> NextSlidingWindowId(kFirstSlidingWindowId);

}  // namespace Corvane
