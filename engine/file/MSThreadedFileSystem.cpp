#include "engine/file/MSThreadedFileSystem.h"

#include "engine/core/FatalError.h"

namespace zyn {

MSThreadedFileSystem::MSThreadedFileSystem(FileSystem* lower) : ThreadedFileSystem(lower) {
  CreateEvents(&eventManager_);
  if (!thread_.Start("FileSystem", &ThreadMain, this, {.stackBytes = 64 * 1024, .startSuspended = true}))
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
