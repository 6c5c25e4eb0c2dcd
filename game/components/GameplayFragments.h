#pragma once
// The gameplay components' fragment-command handler (command 1033): it makes the instance's
// monitor drawable.

namespace zyn {

class Instance;

void GameplayFragment(Instance& instance, const void* fragment);

}  // namespace zyn
