/*
 * Ties the archive section scheduler to the file-system stack, so whoever pumps the stack moves
 * sections forward too. Archive section mode is switched on by the constructor and off by the
 * destructor, and Sync repeats Update until neither the scheduler nor the layer below has work.
 */
#include "engine/resource/VerodSectionFSLayer.h"

#include "engine/file/FileSystemHooks.h"
#include "engine/file/FileSystemStack.h"
#include "engine/resource/ArchiveSections.h"
#include "platform/threads/Thread.h"

namespace zyn {

VerodSectionFSLayer::VerodSectionFSLayer(FileSystem* lower) : FileSystemLayer(lower) { SetArchiveSectionMode(true); }

VerodSectionFSLayer::~VerodSectionFSLayer() { SetArchiveSectionMode(false); }

bool VerodSectionFSLayer::IsBusy() { return IsArchiveSchedulerBusy() || lower_->IsBusy(); }

void VerodSectionFSLayer::Update() {
  lower_->Update();
  StepArchiveScheduler();
}

void VerodSectionFSLayer::Sync() {
  while (IsBusy()) {
    CallFileWaitKeepAlive();
    Update();
    // Waiting only for reads below: give them time rather than spin.
    if (lower_->IsBusy()) platform::SleepMs(10);
  }
}

// The request is ignored: waiting for one drains the whole stack.
void VerodSectionFSLayer::WaitForRequest(FileRequest*) { Sync(); }

void PushSectionFileSystemLayer() {
  if (IsArchiveMode()) PushFileSystemLayer(new VerodSectionFSLayer(GetFileSystem()));
}

}  // namespace zyn
