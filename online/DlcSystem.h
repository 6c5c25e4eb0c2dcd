#pragma once
// The platform's downloadable-content system: it lays a multi file system over the game's
// (the old top appended as "BIGFILE.000"), mounts the content table's packs into it in the
// mount pass (feature packs at once, archive packs "DLC\PACK<n>.000" by their mount order,
// the archive mounted last standing first) and mounts content the store reports installed
// while the game runs. A pack archive that does not open is logged and left out.
//
//   zyn::DLCSystemW32 system;       // the manager makes the one system
//   system.Update();                // the first one runs the mount pass
//   if (system.GetMountedMask() & 0x8) ...   // pack 4
//
// Main thread only; archive mounts take the file-system lock.

#include <cstdint>

#include "online/DlcContentTable.h"

namespace zyn {

class ArchiveFileSystemBase;
class MultiFileSystem;

class DLCSystemW32 {
 public:
  static constexpr const char* kBaseMountName = "BIGFILE.000";
  static constexpr int32_t kNoStoreFlag = 0;

  /// Registers for the content-installed notification and, over a file system in force,
  /// puts the multi file system on the stack.
  DLCSystemW32();
  ~DLCSystemW32();
  DLCSystemW32(const DLCSystemW32&) = delete;
  DLCSystemW32& operator=(const DLCSystemW32&) = delete;

  /// The mount pass, while it has not run.
  void Update();
  void MountAll();
  void UnmountAll();
  /// A row without an archive; or one whose archive file exists on disk.
  bool CanMount(const DLCContentEntry& entry) const;
  void Mount(const DLCContentEntry& entry);
  /// Mounts the rows of the application not mounted or tried since the last unmount;
  /// nothing before the first mount pass.
  void OnDlcInstalled(uint32_t applicationId);
  /// Unmounts everything and stops listening to the store.
  void Shutdown();
  /// Asks the store overlay for the running game's store page.
  void OpenStorePage() const;

  uint32_t GetMountedMask() const { return mountedMask_; }
  bool IsDone() const { return done_; }
  /// The archive layer of a row, or null.
  ArchiveFileSystemBase* GetArchive(uint32_t row) const { return row < kDlcContentRowCount ? archives_[row] : nullptr; }
  MultiFileSystem* GetMultiFileSystem() const { return multi_; }
  /// "PACK<index>" in one buffer shared by every caller (valid until the next call).
  static const char* GetPackName(uint32_t packIndex);

 private:
  static void OnContentInstalled(uint32_t applicationId, void* self);
  uint32_t RowOf(const DLCContentEntry& entry) const;
  /// "DLC\<name>" or "DLC\PACK<id>", with ".000" (and ".verod" for the file) as the layout asks.
  static void FormatArchiveName(const DLCContentEntry& entry, bool forFile, char* out, uint32_t size);

  MultiFileSystem* multi_ = nullptr;  ///< owned by the file-system stack
  ArchiveFileSystemBase* archives_[kDlcContentRowCount] = {};
  uint32_t mountedMask_ = 0;
  bool done_ = false;
  bool listening_ = false;
};

}  // namespace zyn
