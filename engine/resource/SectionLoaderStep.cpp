/*
 * Updates the file system at least once, even on a zero budget; time is checked between updates,
 * so one update can overrun it.
 */
#include "engine/resource/SectionLoaderStep.h"

#include "engine/core/time/Clock.h"
#include "engine/file/FileSystem.h"

namespace zyn {

bool StepSectionLoader(uint32_t budgetMicroseconds) {
  FileSystem* files = GetFileSystem();
  if (files == nullptr) return true;
  const uint64_t start = GetTimeMicroseconds();
  do {
    files->Update();
  } while (files->IsBusy() && GetTimeMicroseconds() - start < budgetMicroseconds);
  return !files->IsBusy();
}

}  // namespace zyn
