#pragma once
// An archive in the older pack format over the file system below it, read when
// "BIGFILE.000.verod" is absent. Same duties as the ".verod" layer: a sorted hash table of
// paths with language variants, data spread over part files.
//
//   ArchiveFileSystem archive(native);
//   archive.OpenArchive("BIGFILE.000");       // BIGFILE.000 holds the tables; parts .001 ...
//   archive.RequestRead(receiver, path, 0);
//
// While a level-2 pause is in force, path queries are answered from the file system below.

#include "engine/core/containers/Array.h"
#include "engine/file/ArchiveFileSystemBase.h"
#include "engine/file/LegacyArchiveFormat.h"

namespace zyn {

class ArchiveFileSystem : public ArchiveFileSystemBase {
 public:
  explicit ArchiveFileSystem(FileSystem* lower) : ArchiveFileSystemBase(lower) {}
  ~ArchiveFileSystem() override;

  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  File* OpenFile(const char* path) override;
  bool FileExists(const char* path) override;
  uint32_t GetFileSize(const char* path) override;
  void SetLanguageMask(uint32_t mask) override { languageMask_ = mask; }
  uint32_t GetLanguageMask() override { return languageMask_; }
  void Pause(int level, int argument) override;
  void Unpause(int level) override;
  bool IsPaused(int level, int argument) override;

  /// Opens the archive; a missing or broken archive stops the program (never false).
  bool OpenArchive(const char* name) override;
  /// The long header's name, or null for a short header.
  const char* GetArchiveName() override { return name_[0] != '\0' ? name_ : nullptr; }

  uint32_t GetPartCount() const { return parts_.Count(); }
  /// The entry of a path under the current language mask, or null.
  const LegacyEntry* FindEntry(const char* path) const;

 private:
  friend class ArchiveFile;
  bool IsBypassed() const { return pauseCount_ > 0; }

  uint32_t languageMask_ = 1;
  Array<File*> parts_;
  const LegacyEntry* entries_ = nullptr;
  const uint32_t* hashes_ = nullptr;
  uint8_t* table_ = nullptr;
  uint32_t entryCount_ = 0;
  int32_t pauseCount_ = 0;
  char name_[kLegacyNameSize] = {};
};

/// An open file of a legacy archive: its entry and the part that holds it.
class ArchiveFile : public File {
 public:
  ArchiveFile(const LegacyEntry* entry, File* part) : entry_(entry), part_(part) {}
  /// A request for the entry's bytes from `startOffset` to the entry's end.
  FileRequest* RequestRead(FileReceiver* receiver, const char* path, uint32_t startOffset) override;
  uint32_t GetSize() override { return entry_->size; }

 private:
  const LegacyEntry* entry_;
  File* part_;
};

}  // namespace zyn
