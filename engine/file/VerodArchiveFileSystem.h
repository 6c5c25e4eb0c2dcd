#pragma once
// One ".verod" archive over the file system below it: serves the archive's files by path (a
// 32-bit hash of the lowered path, with language variants told apart by the language mask)
// and by direct location, and passes everything else down.
//
//   VerodArchiveFileSystem archive(native);
//   if (archive.OpenArchive("TITLE.000")) {          // reads TITLE.000.verod, opens the parts
//     FileRequest* request = archive.RequestRead(receiver, "pc-w\\x.drm", 0);
//     ...
//   }
//
// While a level-2 pause is in force the layer answers from the file system below, so loose
// files on disk can be looked at past the archive. The header and table are checked before
// use: a broken archive stops the program with a message naming it.

#include "engine/core/containers/Array.h"
#include "engine/file/ArchiveFileSystemBase.h"
#include "engine/file/VerodArchiveFormat.h"

namespace zyn {

class VerodArchiveFileSystem : public ArchiveFileSystemBase {
 public:
  explicit VerodArchiveFileSystem(FileSystem* lower) : ArchiveFileSystemBase(lower) {}
  ~VerodArchiveFileSystem() override;

  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  File* OpenFile(const char* path) override;
  bool FileExists(const char* path) override;
  uint32_t GetFileSize(const char* path) override;
  void SetLanguageMask(uint32_t mask) override { languageMask_ = mask; }
  uint32_t GetLanguageMask() override { return languageMask_; }
  void Pause(int level, int argument) override;
  void Unpause(int level) override;
  bool IsPaused(int level, int argument) override;
  /// Reads at a location of this archive; another archive's id is fatal.
  FileRequest* RequestReadDirect(FileReceiver* receiver, const DirectLocation& location,
                                 uint32_t startOffset) override;
  /// Whether the location's archive id is this archive's (false when direct records are off).
  bool DirectLocationExists(const DirectLocation& location) override;

  bool OpenArchive(const char* name) override;
  const char* GetArchiveName() override { return name_; }
  /// The checks OpenArchive makes, without stopping the program: Ok when the archive of
  /// that base name ("DLC\PACK4.000") would open; content that may arrive broken (pack
  /// archives) is checked first and refused.
  static VerodCheck CheckArchive(FileSystem* lower, const char* name);

  /// Whether DirectLocationExists claims this archive's locations (on by default).
  void SetDirectRecordFlag(bool claims) { directRecords_ = claims; }
  int32_t GetArchiveId() const { return archiveId_; }
  /// The entry of a path under the current language mask, or null.
  const VerodEntry* FindEntry(const char* path) const;

 private:
  friend class VerodArchiveFile;
  bool IsBypassed() const { return bypassCount_ > 0; }
  FileRequest* ReadRange(FileReceiver* receiver, const char* path, uint32_t startOffset, uint32_t location,
                         uint32_t size);

  uint32_t languageMask_ = 1;
  Array<File*> parts_;
  Array<uint64_t> partSizes_;
  uint8_t* table_ = nullptr;  // header followed by the entries
  const VerodEntry* entries_ = nullptr;
  uint32_t entryCount_ = 0;
  int32_t bypassCount_ = 0;
  int32_t archiveId_ = -1;
  char name_[32] = {};
  bool directRecords_ = true;
};

/// An open file of a ".verod" archive: its entry.
class VerodArchiveFile : public File {
 public:
  VerodArchiveFile(VerodArchiveFileSystem* archive, const VerodEntry* entry) : archive_(archive), entry_(entry) {}
  /// A request for the entry's bytes from `startOffset` on, sized to the entry.
  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  uint32_t GetSize() override { return entry_->size; }

 private:
  VerodArchiveFileSystem* archive_;
  const VerodEntry* entry_;
};

}  // namespace zyn
