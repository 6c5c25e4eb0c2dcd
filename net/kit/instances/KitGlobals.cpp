#include "net/kit/instances/KitGlobals.h"

namespace Corvane {

PseudoGlobalVariable<const char16_t*> BindAddress(u"");
PseudoGlobalVariable<uint16_t> DefaultPort(kDefaultKitPort);

}  // namespace Corvane
