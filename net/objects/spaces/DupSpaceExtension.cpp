#include "net/objects/spaces/DupSpaceExtension.h"

#include "net/kit/core/CoreSettings.h"
#include "net/objects/spaces/DefaultCell.h"
#include "net/objects/spaces/DuplicationSpace.h"
#include "net/objects/spaces/SessionSpace.h"

namespace Corvane {

DupSpaceExtension::~DupSpaceExtension() {
  // The DOCore normally goes first and its callbacks with it; an extension that outlives
  // its registration in a live registry takes the callback out.
  if (registry_ != nullptr && OperationRegistry::GetInstance() == registry_) registry_->UnregisterOperationCallback(&callback_);
}

DupSpaceExtension* DupSpaceExtension::Create(SystemComponentGroup& doCoreGroup) {
  SetSessionSpaceActive(false);
  DuplicationSpace::ResetIDCounter();
  auto* extension = new DupSpaceExtension;
  doCoreGroup.AddComponent(extension);
  extension->Release();  // the group's reference keeps it
  return extension;
}

void DupSpaceExtension::LinkDeclarationsWhenEnabled() {
  if (IsDuplicationSpacesEnabled()) DupSpaceExtDDLDeclarations::Get().Link();
}

DupSpaceExtension* DupSpaceExtension::CreateWhenEnabled(SystemComponentGroup& doCoreGroup) {
  return IsDuplicationSpacesEnabled() ? Create(doCoreGroup) : nullptr;
}

bool DupSpaceExtension::BeginInitialization() {
  OperationRegistry* registry = OperationRegistry::GetInstance();
  if (registry != nullptr && registry_ == nullptr) {
    registry->RegisterOperationCallback(&callback_);
    registry_ = registry;
  }
  table_.RegisterSpaces();
  table_.StartPeriodicMatch();
  if (IsSessionSpaceActive()) SessionSpace::Get().SetDefaultFilters();
  return true;
}

bool DupSpaceExtension::BeginTermination() {
  table_.StopPeriodicMatch();
  table_.QueueUnregisterSpaces();
  return true;
}

}  // namespace Corvane
