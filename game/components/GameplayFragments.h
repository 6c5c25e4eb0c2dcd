#pragma once
// The gameplay components' fragment-command handler (command 1033). Gameplay components
// are not built yet: it applies nothing.

namespace zyn {

class Instance;

void GameplayFragment(Instance& instance, const void* fragment);

}  // namespace zyn
