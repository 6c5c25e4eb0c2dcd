#pragma once
// The NPC layer's navigation event listener and its callback, set up once by the
// object-model set-up. NPC behaviour is not built yet: the least listener hears nothing.
//
//   zyn::SetUpNpcNavigationListener();

namespace zyn {

/// Sets the listener up once.
void SetUpNpcNavigationListener();
/// True once set up.
bool IsNpcNavigationListenerSetUp();

}  // namespace zyn
