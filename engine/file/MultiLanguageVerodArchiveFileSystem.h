#pragma once
// An archive with per-language archives in front of it: paths are answered by the first of
// [voice archive, text archive, base archive] that has them. The per-language archives are
// BASE_LANGUAGE.000.verod beside BASE.000.verod and follow zyn::SetArchiveLanguages.
//
//   auto* archive = new MultiLanguageVerodArchiveFileSystem(native);
//   archive->OpenArchive("BIGFILE.000");    // also mounts BIGFILE_FRENCH.000 ... when chosen
//   ... later, on a language change: archive->ReloadLanguageArchives();

#include "engine/file/ArchiveFileSystemBase.h"
#include "engine/file/MultiFileSystem.h"
#include "engine/file/VerodArchiveFileSystem.h"

namespace zyn {

class MultiLanguageVerodArchiveFileSystem : public ArchiveFileSystemBase {
 public:
  static constexpr uint32_t kBaseNameSize = 160;

  /// Builds the base archive over `lower` and joins the list of multi-language archives.
  explicit MultiLanguageVerodArchiveFileSystem(FileSystem* lower);
  /// Leaves the list; deletes the per-language archives.
  ~MultiLanguageVerodArchiveFileSystem() override;

  bool OpenArchive(const char* name) override;
  const char* GetArchiveName() override { return base_.GetArchiveName(); }

  /// Remounts the text and voice archives for the current archive languages (once opened).
  void ReloadLanguageArchives();
  /// The per-language archive of slot 0 (text) or 1 (voice), or null.
  VerodArchiveFileSystem* GetLanguageArchive(int slot) const { return languageArchives_[slot]; }
  MultiFileSystem& GetInnerFileSystem() { return inner_; }
  /// Next multi-language archive of the list (newest first).
  MultiLanguageVerodArchiveFileSystem* GetNext() const { return next_; }

 private:
  MultiFileSystem inner_;
  FileSystem* realLower_;
  VerodArchiveFileSystem base_;
  VerodArchiveFileSystem* languageArchives_[2] = {};
  char baseName_[kBaseNameSize] = {};
  MultiLanguageVerodArchiveFileSystem* next_ = nullptr;
  bool opened_ = false;
};

/// The newest multi-language archive (head of the list).
MultiLanguageVerodArchiveFileSystem* GetMultiLanguageArchives();

}  // namespace zyn
