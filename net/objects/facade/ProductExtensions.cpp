#include "net/objects/facade/ProductExtensions.h"

#include "net/kit/components/SystemComponent.h"
#include "net/objects/session/GlobalDiscovery.h"
#include "net/objects/session/SessionClockExtension.h"
#include "net/objects/spaces/DupSpaceExtension.h"

namespace Corvane {

void NetKitSpecifics::LinkExtensionDeclarations() {
  // The spaces' declarations go in before the clock's, so the clock keeps its fixed class id
  // when spaces are on.
  DupSpaceExtension::LinkDeclarationsWhenEnabled();
  SessionClockExtDDLDeclarations::Get().Link();
}

bool NetKitSpecifics::CreateExtensions(SystemComponents& components) {
  if (components.GetDOCoreGroup() == nullptr || components.GetSessionGroup() == nullptr) return false;
  GlobalDiscoveryExtension::Create(*components.GetDOCoreGroup());
  DupSpaceExtension::CreateWhenEnabled(*components.GetDOCoreGroup());
  auto* clock = new SessionClockExtension;
  components.GetSessionGroup()->AddComponent(clock);
  clock->Release();  // the group's reference keeps it
  return true;
}

}  // namespace Corvane
