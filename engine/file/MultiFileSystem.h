#pragma once
// Up to 35 mounted file systems in priority order; each path is answered by the first mount
// that has the file (mount 0 when none has it). A mount marked for promotion moves to the
// front when it serves a path. Requests are remembered with the mount that made them so that
// request-level queries reach it, and the map keeps a reference until the request ends.
//
//   zyn::MultiFileSystem base;
//   base.Mount(mainArchive, false, true);         // file system, promote, at front
//   base.SetMountName(mainArchive, "%s", "BIGFILE.000");
//   base.RequestRead(receiver, path, 0);          // served by the first mount that has it

#include "engine/core/containers/SortedPairArray.h"
#include "engine/file/FileSystem.h"

namespace zyn {

class MultiFileSystem : public FileSystem {
 public:
  static constexpr uint32_t kMaxMounts = 35;
  static constexpr uint32_t kMountNameSize = 32;

  MultiFileSystem();
  ~MultiFileSystem() override;

  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  File* OpenFile(const char* path) override;
  bool FileExists(const char* path) override;
  uint32_t GetFileSize(const char* path) override;
  uint64_t GetFileTime(const char* path) override;
  FileSystem* GetRealFileSystem(const char* path) override;
  void SetLanguageMask(uint32_t mask) override;
  /// Mount 0's mask; 0xFFFFFFFF with nothing mounted.
  uint32_t GetLanguageMask() override;
  void SetEventManager(FileEventManager* manager) override;
  bool IsBusy() override;
  /// Every mount's Update, then releases the map's reference of ended requests.
  void Update() override;
  void Sync() override;
  void WaitForRequest(FileRequest* request) override;
  void NextSequence() override;
  void Suspend() override;
  bool Resume() override;
  bool IsSuspended() override;
  const uint8_t* GetBufferedData(FileRequest* request, uint32_t* count) override;
  void Pause(int level, int argument) override;
  void Unpause(int level) override;
  bool IsPaused(int level, int argument) override;
  FileRequest* RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                 uint32_t startOffset) override;
  bool DirectLocationExists(const DirectLocation& location) override;

  /// Mounts at index 0 (at front) or last, named "Unnamed"; a 36th mount is fatal.
  void Mount(FileSystem* fileSystem, bool promote, bool atFront);
  /// Removes the first mount of the file system; nothing when it is not mounted.
  void Unmount(FileSystem* fileSystem);
  /// Names every mount of the file system (cut to 31 characters).
  void SetMountName(FileSystem* fileSystem, const char* format, ...) __attribute__((format(printf, 3, 4)));

  uint32_t GetMountCount() const { return mountCount_; }
  FileSystem* GetMount(uint32_t index) const { return mounts_[index].fileSystem; }
  const char* GetMountName(uint32_t index) const { return mounts_[index].name; }

 private:
  struct MountRecord {
    FileSystem* fileSystem = nullptr;
    char name[kMountNameSize] = {};
    bool promote = false;
  };

  /// Index of the first mount that has the path, or 0.
  uint32_t FindOwner(const char* path) const;
  /// The owner, moved to the front first when it is marked for promotion.
  FileSystem* TakeOwner(const char* path);
  FileRequest* Remember(FileRequest* request, FileSystem* owner);

  MountRecord mounts_[kMaxMounts];
  uint32_t mountCount_ = 0;
  // The mount that made each request, by request address.
  SortedPairArray<FileRequest*, FileSystem*> requestMap_;
};

}  // namespace zyn
