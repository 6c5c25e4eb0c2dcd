/*
 * Passes thread naming straight to the platform layer, arguments unchanged.
 */
#include "engine/core/ThreadName.h"

#include "platform/threads/Thread.h"

namespace zyn {

void SetThreadName(uint32_t threadId, const char* name) { platform::SetThreadNameById(threadId, name); }

}  // namespace zyn
