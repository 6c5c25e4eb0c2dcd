#pragma once
// The option screens' objects by state id, for the state table the manager builds: the hub,
// the control, display and matchmaking options, the mouse and keyboard options, the key
// bindings and the graphics settings.
//
//   std::unique_ptr<zyn::UiMenuStateBase> state = zyn::CreateOptionState(id, movie, clip);

#include <cstdint>
#include <memory>

namespace zyn {

class UiMenuStateBase;

/// The option screen of the id; null for an id that is no option screen.
std::unique_ptr<UiMenuStateBase> CreateOptionState(int32_t id, int32_t movieNumber, const char* panelClip);

}  // namespace zyn
