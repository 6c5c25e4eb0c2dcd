#include "engine/render/dx9/PCInternalResource.h"

#include <cstdint>

#include "engine/render/dx9/PCDeviceManager.h"

namespace zyn {

PCInternalResource* PCInternalResource::Unlinked() {
  // An address no object has: the list's ends are null, an unlisted resource's links are this.
  return reinterpret_cast<PCInternalResource*>(UINTPTR_MAX);
}

PCInternalResource::PCInternalResource(PCDeviceManager* manager) : manager_(manager) {
  if (manager_ != nullptr) manager_->AddResource(this);
}

PCInternalResource::~PCInternalResource() {
  if (manager_ != nullptr && IsLinked()) manager_->RemoveResource(this);
}

void PCInternalResource::CreateIfReady() {
  if (manager_ != nullptr && manager_->GetStatus() == kD3D9StatusCreated && !manager_->IsWalking()) OnCreateDevice();
}

}  // namespace zyn
