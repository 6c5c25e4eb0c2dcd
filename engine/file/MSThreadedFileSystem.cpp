#include "engine/file/MSThreadedFileSystem.h"

#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobSystem.h"

namespace zyn {

MSThreadedFileSystem::MSThreadedFileSystem(FileSystem* lower) : ThreadedFileSystem(lower) {
  CreateEvents(&eventManager_);
  // Section loading waits on inflate chains and helps run their jobs, whose inflate window
  // lives on the stack: the thread gets a job worker's stack.
  if (!thread_.Start("FileSystem", &ThreadMain, this, {.stackBytes = kJobWorkerStackBytes, .startSuspended = true}))
    FatalError("Unable to start the FileSystem thread\n");
  thread_.Resume();
}

MSThreadedFileSystem::~MSThreadedFileSystem() {
  SignalQuit();
  thread_.Join();
  ReleaseEvents();
}

uint32_t MSThreadedFileSystem::ThreadMain(void* context) {
  auto* self = static_cast<MSThreadedFileSystem*>(context);
  self->RunThreadLoop(&self->eventManager_);
  return 0;
}

}  // namespace zyn
