#pragma once
// The instance layer's table of fragment-command handlers: a command id selects the
// handler that applies one fragment of instance data. The game registers its handlers
// when its notifier is built.
//
//   zyn::RegisterFragmentCommandHandler(1036, &zyn::ApplyInstanceModelFragment);
//   if (zyn::FragmentCommandHandler h = zyn::GetFragmentCommandHandler(id)) h(instance, data);

#include <cstdint>

namespace zyn {

class Instance;

using FragmentCommandHandler = void (*)(Instance& instance, const void* fragment);

/// Commands the table holds: ids 1024 up to this, exclusive.
constexpr uint32_t kFirstFragmentCommand = 1024;
constexpr uint32_t kFragmentCommandEnd = 1056;

/// Registers the handler of a command; ids outside the table are refused with false.
bool RegisterFragmentCommandHandler(uint32_t command, FragmentCommandHandler handler);
/// The handler of a command, or null.
FragmentCommandHandler GetFragmentCommandHandler(uint32_t command);
/// The model fragment's handler (commands 1034 to 1037 and 1046). The model side of
/// instances is not built yet: it applies nothing.
void ApplyInstanceModelFragment(Instance& instance, const void* fragment);

}  // namespace zyn
