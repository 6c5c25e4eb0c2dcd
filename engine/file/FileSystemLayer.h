/*
 * Turns each virtual call into the same call on the lower file system, so a call made at the top
 * of a stack sinks layer by layer until an override answers it. An override that still needs the
 * layers below has to call the base version or lower_ itself, since nothing forwards on its
 * behalf. Results come back up unchanged, request and file pointers included.
 */
#pragma once
// Base of every layer that sits on one lower file system: each operation goes to the lower
// file system unchanged; derived layers replace the ones they handle.
//
//   class MyLayer : public zyn::FileSystemLayer {
//    public:
//     explicit MyLayer(FileSystem* lower) : FileSystemLayer(lower) {}
//     bool IsBusy() override { return ... || FileSystemLayer::IsBusy(); }
//   };

#include "engine/file/FileSystem.h"

namespace zyn {

// Declares no destructor and never deletes lower_, so the lower file system needs another owner
// and has to outlive the layer. It must also be non-null, because the forwarders dereference it
// without a test.
class FileSystemLayer : public FileSystem {
 public:
  explicit FileSystemLayer(FileSystem* lower) : lower_(lower) {}

  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override {
    return lower_->RequestRead(receiver, path, startOffset);
  }
  File* OpenFile(const char* path) override { return lower_->OpenFile(path); }
  bool FileExists(const char* path) override { return lower_->FileExists(path); }
  uint32_t GetFileSize(const char* path) override { return lower_->GetFileSize(path); }
  uint64_t GetFileTime(const char* path) override { return lower_->GetFileTime(path); }
  FileSystem* GetRealFileSystem(const char* path) override { return lower_->GetRealFileSystem(path); }
  void SetLanguageMask(uint32_t mask) override { lower_->SetLanguageMask(mask); }
  uint32_t GetLanguageMask() override { return lower_->GetLanguageMask(); }
  void SetEventManager(FileEventManager* manager) override { lower_->SetEventManager(manager); }
  bool IsBusy() override { return lower_->IsBusy(); }
  void Update() override { lower_->Update(); }
  void Sync() override { lower_->Sync(); }
  // The request pointer passes down as it is, so a derived layer that hands out request objects of
  // its own has to override this and GetBufferedData along with the request calls.
  void WaitForRequest(FileRequest* request) override { lower_->WaitForRequest(request); }
  void NextSequence() override { lower_->NextSequence(); }
  void Suspend() override { lower_->Suspend(); }
  bool Resume() override { return lower_->Resume(); }
  bool IsSuspended() override { return lower_->IsSuspended(); }
  const uint8_t* GetBufferedData(FileRequest* request, uint32_t* count) override {
    return lower_->GetBufferedData(request, count);
  }
  // Forwarded so that a pause set on the top, as MountArchive and HasVoiceArchive do, gets past
  // this layer.
  void Pause(int level, int argument) override { lower_->Pause(level, argument); }
  void Unpause(int level) override { lower_->Unpause(level); }
  bool IsPaused(int level, int argument) override { return lower_->IsPaused(level, argument); }
  FileRequest* RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                 uint32_t startOffset) override {
    return lower_->RequestReadDirect(receiver, location, startOffset);
  }
  bool DirectLocationExists(const DirectLocation& location) override {
    return lower_->DirectLocationExists(location);
  }
  bool RunQueuedJob() override { return lower_->RunQueuedJob(); }

  /// The file system below this layer.
  FileSystem* GetLowerFileSystem() const { return lower_; }

 protected:
  FileSystem* lower_;
};

}  // namespace zyn
