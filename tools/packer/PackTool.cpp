/*
 * Turns a manifest into archives on disk in three passes. The first collects symbol names from the
 * whole manifest, the second reads and converts each source and builds the archives in memory, and
 * the third creates the folders and writes. PackArchives parses the manifest file and hands over
 * to PackManifest. Each step returns false with a message in the shared error string, and the
 * first failure ends the run.
 */
#include "tools/packer/PackTool.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <strings.h>

#include "tools/packer/archives/ArchiveSectionWriter.h"
#include "tools/packer/archives/ArchiveWriters.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/script/ScriptAssembler.h"
#include "tools/packer/archives/SectionFileReader.h"

namespace packer {
namespace {

// Replaces what the vector held. An empty file is a success with no bytes; only a failed open or a
// stream error gives false.
bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// The length test comes first, since the comparison starts four characters before the end. Case is
// ignored, so "A.DRM" counts too.
bool IsSectionFilePath(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".drm") == 0;
}

// The archives are read in archive mode: a section file keeps only its fixed part and its
// sections become extents of the archive, under keys no other archive of the game uses
// (`nextKey`, carried from one archive to the next): the game finds a section by its key in
// whichever mounted archive holds it, so a content pack's keys must not name the game's.
bool StoreSectionFilesInArchiveForm(VerodArchiveContents* contents, uint32_t* nextKey, std::string* error) {
  // Section files are collected first and added in one call after the loop, so the list is not
  // changed by that call while it is being walked. On failure the contents may already lack some
  // files; PackManifest then drops them.
  std::vector<ArchiveSectionFile> sectionFiles;
  for (auto file = contents->files.begin(); file != contents->files.end();) {
    if (!IsSectionFilePath(file->path)) {
      ++file;
      continue;
    }
    ArchiveSectionFile& sectionFile = sectionFiles.emplace_back();
    sectionFile.path = file->path;
    sectionFile.languageMask = file->languageMask;
    if (!ReadSectionFile(file->bytes, &sectionFile.contents, error)) {
      *error = file->path + ": " + *error;
      return false;
    }
    // The bytes must be parsed before this point, as erasing frees them. erase returns the
    // following entry, so the loop does not advance here.
    file = contents->files.erase(file);
  }
  *nextKey = AddArchiveSectionFiles(*contents, sectionFiles, *nextKey);
  return true;
}

// The names of the manifest's symbol-id sources, which script sources name symbols by.
bool ReadManifestSymbols(const Manifest& manifest, const std::string& sourceFolder,
                         std::map<std::string, uint16_t>* symbols, std::string* error) {
  for (const ManifestArchive& archive : manifest.archives) {
    for (const ManifestFile& file : archive.files) {
      if (!SourceEndsWith(file.source, ".symbols.txt")) continue;
      std::vector<uint8_t> source;
      if (!ReadBytes(std::filesystem::path(sourceFolder) / file.source, &source)) {
        *error = "cannot read " + file.source + " (manifest line " + std::to_string(file.line) + ")";
        return false;
      }
      std::vector<SymbolIdEntry> entries;
      if (!ParseSymbolIdsSource(std::string(source.begin(), source.end()), file.source, &entries, error)) return false;
      // The parser limits ids to 0xFFFF, so the cast loses nothing. A name given again, even in
      // another archive's source, takes the later id.
      for (const SymbolIdEntry& entry : entries) (*symbols)[entry.name] = static_cast<uint16_t>(entry.id);
    }
  }
  return true;
}

}  // namespace

bool PackManifest(const Manifest& manifest, const std::string& sourceFolder, const std::string& outputFolder,
                  std::string* error) {
  // Names from every archive are needed before the first conversion: a script in the first archive
  // may use a symbol listed in the last.
  std::map<std::string, uint16_t> symbols;
  if (!ReadManifestSymbols(manifest, sourceFolder, &symbols, error)) return false;
  std::vector<VerodArchiveContents> archives;
  // Lives outside the loop so that section keys run on from one archive to the next; restarting it
  // would repeat keys.
  uint32_t nextKey = 1;
  for (const ManifestArchive& archive : manifest.archives) {
    VerodArchiveContents contents{.baseName = archive.baseName,
                                  .headerName = archive.headerName,
                                  .archiveId = archive.archiveId,
                                  .partCount = archive.partCount,
                                  .files = {},
                                  .extents = {}};
    for (const ManifestFile& file : archive.files) {
      std::vector<uint8_t> source;
      if (!ReadBytes(std::filesystem::path(sourceFolder) / file.source, &source)) {
        *error = "cannot read " + file.source + " (manifest line " + std::to_string(file.line) + ")";
        return false;
      }
      VerodArchiveFile stored{.path = file.archivePath, .languageMask = file.languageMask, .bytes = {},
                              .part = file.part};
      const std::string text(source.begin(), source.end());
      // Scripts need the symbols, and units and objects need the folder for files they refer to;
      // the table behind ConvertSource passes neither. Endings include the leading dot, so
      // "a.units.txt" does not match ".unit.txt" and goes to ConvertSource, which copies a source
      // of unknown ending unchanged.
      const bool converted =
          SourceEndsWith(file.source, ".script.txt")
              ? ConvertScriptSource(text, file.source, symbols, &stored.bytes, error)
          : SourceEndsWith(file.source, ".unit.txt") ? ConvertUnitSource(text, file.source, sourceFolder, &stored.bytes, error)
          : SourceEndsWith(file.source, ".object.txt")
              ? ConvertObjectSourceInFolder(text, file.source, sourceFolder, &stored.bytes, error)
              : ConvertSource(file.source, source, &stored.bytes, error);
      if (!converted) return false;
      contents.files.push_back(std::move(stored));
    }
    if (!StoreSectionFilesInArchiveForm(&contents, &nextKey, error)) return false;
    archives.push_back(std::move(contents));
  }
  std::error_code created;
  std::filesystem::create_directories(outputFolder, created);
  if (created) {
    *error = "cannot create " + outputFolder + ": " + created.message();
    return false;
  }
  for (const VerodArchiveContents& contents : archives) {
    const size_t folder = contents.baseName.find('/');
    // A base name of "pack/main" needs the folder "pack" inside the output folder. Only the part
    // before the first slash is created.
    if (folder != std::string::npos) std::filesystem::create_directories(outputFolder + "/" + contents.baseName.substr(0, folder), created);
    // Without a slash, the error code is still clear from the earlier check. A failure here stops
    // the loop, but archives already written stay on disk.
    if (created || !WriteVerodArchive(outputFolder, contents)) {
      *error = "cannot write " + contents.baseName + " into " + outputFolder;
      return false;
    }
  }
  return true;
}

bool PackArchives(const std::string& manifestPath, const std::string& outputFolder, std::string* error) {
  std::vector<uint8_t> text;
  if (!ReadBytes(manifestPath, &text)) {
    *error = "cannot read " + manifestPath;
    return false;
  }
  Manifest manifest;
  const std::filesystem::path path(manifestPath);
  if (!ParseManifest(std::string(text.begin(), text.end()), path.filename().string(), &manifest, error)) return false;
  // Sources are looked up beside the manifest: "data/archives.txt" gives "data". A bare file name
  // gives an empty folder, so sources are then found from the current directory.
  return PackManifest(manifest, path.parent_path().string(), outputFolder, error);
}

}  // namespace packer
