#pragma once
// The packer's manifest: which source files under data/ go into which archive, under which
// path in the game's "\" form and for which languages.
//
//   packer::Manifest manifest;
//   std::string error;
//   if (!packer::ParseManifest(text, "archives.txt", &manifest, &error)) ...  // "archives.txt:7: ..."
//   for (const packer::ManifestArchive& archive : manifest.archives) ...
//
// Text form, one statement a line; "#" starts a comment, tokens are separated by blanks:
//
//   archive BIGFILE.000 name pc-w id 0 [parts 2]
//   local/english.locals.txt  pc-w\local\locals.bin  [languages english,french | all] [part 1]
//
// A file line belongs to the archive line above it. A file serves every language and variant
// flag; `languages` narrows it to the named languages (still in every variant), `mask 0x...`
// gives the whole 32-bit language mask.

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

struct ManifestFile {
  std::string source;        ///< relative to the manifest's folder, "/" separated
  std::string archivePath;   ///< the path the engine asks for, "\" separated
  uint32_t languageMask = 0xFFFFFFFFu;
  uint32_t part = 0;
  uint32_t line = 0;         ///< manifest line, for messages
};

struct ManifestArchive {
  std::string baseName;      ///< "BIGFILE.000"
  std::string headerName;    ///< the archive name kept in the header (the data root of the main archive)
  uint32_t archiveId = 0;
  uint32_t partCount = 1;
  std::vector<ManifestFile> files;
};

struct Manifest {
  std::vector<ManifestArchive> archives;
};

/// Parses a manifest's text; `name` prefixes the messages. False with "name:line: what" in
/// `error` at the first bad line (unknown keyword, bad number, file before any archive, a
/// source path that leaves the data folder, a path twice in one archive for one language).
bool ParseManifest(const std::string& text, const std::string& name, Manifest* manifest, std::string* error);

/// The language bits of a comma-separated list of language names ("english,french"), or of
/// "all" (every bit); false for an unknown name.
bool ParseLanguageList(const std::string& list, uint32_t* mask);

}  // namespace packer
