#include "engine/instance/FragmentCommands.h"

namespace zyn {

namespace {
FragmentCommandHandler g_handlers[kFragmentCommandEnd - kFirstFragmentCommand] = {};
}

bool RegisterFragmentCommandHandler(uint32_t command, FragmentCommandHandler handler) {
  if (command < kFirstFragmentCommand || command >= kFragmentCommandEnd) return false;
  g_handlers[command - kFirstFragmentCommand] = handler;
  return true;
}

FragmentCommandHandler GetFragmentCommandHandler(uint32_t command) {
  if (command < kFirstFragmentCommand || command >= kFragmentCommandEnd) return nullptr;
  return g_handlers[command - kFirstFragmentCommand];
}

void ApplyInstanceModelFragment(Instance&, const void*) {}

}  // namespace zyn
