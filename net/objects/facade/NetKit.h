#pragma once
// The network kit's facade: the product facade with the kit's own specifics. The
// engine's communication layer makes one to go online and terminates it to go offline.
//
//   Corvane::SetSchedulerThreadEnabled(false);   // the caller dispatches the scheduler
//   Corvane::NetKit kit;
//   if (kit.IsValid()) ... kit.Terminate();

#include "net/objects/facade/ProductFacade.h"

namespace Corvane {

class NetKit final : public ProductFacade {
 public:
  NetKit();
};

}  // namespace Corvane
