/*
 * Adds two extensions to the kit: global discovery, created on the DOCore group, and a session
 * clock, whose declarations are linked separately and whose component joins the session group.
 */
#include "net/objects/facade/ProductSpecifics.h"

#include "net/kit/components/SystemComponent.h"
#include "net/objects/session/GlobalDiscovery.h"
#include "net/objects/session/SessionClockExtension.h"

namespace Corvane {

void NetKitSpecifics::LinkExtensionDeclarations() { SessionClockExtDDLDeclarations::Get().Link(); }

bool NetKitSpecifics::CreateExtensions(SystemComponents& components) {
  // Both groups are checked before anything is created, so a false return leaves neither extension
  // behind.
  if (components.GetDOCoreGroup() == nullptr || components.GetSessionGroup() == nullptr) return false;
  GlobalDiscoveryExtension::Create(*components.GetDOCoreGroup());
  auto* clock = new SessionClockExtension;
  components.GetSessionGroup()->AddComponent(clock);
  clock->Release();  // the group's reference keeps it
  return true;
}

}  // namespace Corvane
