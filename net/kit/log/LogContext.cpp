/*
 * Connects the log header's process-wide callbacks to the instance's context value and the calling
 * kit thread's name.
 */
#include "net/kit/log/LogContext.h"

#include "net/kit/log/OutputFormat.h"
#include "net/kit/threads/ObjectThread.h"

namespace Corvane {

PseudoGlobalVariable<uint32_t> LogContextValue(0);

uint32_t GetInstanceLogContext() { return LogContextValue.Get(); }

const char16_t* GetKitThreadLogName() {
  ObjectThreadRoot* thread = ObjectThreadRoot::GetCurrentKitThread();
  return thread != nullptr ? thread->GetName().GetText() : nullptr;
}

uint32_t GetNoLogContext() { return 0; }

void InstallKitLogContext() {
  OutputFormat::SetStationCallback(&GetInstanceLogContext);
  OutputFormat::SetThreadNameCallback(&GetKitThreadLogName);
  OutputFormat::SetConnectionCallback(&GetNoLogContext);
}

void RemoveKitLogContext() {
  // Clears the callbacks whoever set them last; pieces still switched on then read "unknown". The
  // elapsed-time, CID and PID callbacks are left alone.
  OutputFormat::SetStationCallback(nullptr);
  OutputFormat::SetThreadNameCallback(nullptr);
  OutputFormat::SetConnectionCallback(nullptr);
}

}  // namespace Corvane
