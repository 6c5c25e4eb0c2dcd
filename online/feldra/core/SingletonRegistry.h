#pragma once
// The list through which the library's singletons are destroyed: each getter makes its
// object on first use and registers it; the service thread, as it ends, destroys them all
// in the order they were registered, then the list itself.
//
//   Feldra::RegisterSingleton(service);   // a getter, right after making it
//   Feldra::DestroySingletons();          // the service thread's last step

#include "online/feldra/core/ZObject.h"

namespace Feldra {

/// Appends an object made with Feldra::New; the registry owns it from now on.
void RegisterSingleton(ZObject* object);
/// Destroys every registered object in registration order, then the registry.
void DestroySingletons();
/// How many objects are registered now.
int CountSingletons();

}  // namespace Feldra
