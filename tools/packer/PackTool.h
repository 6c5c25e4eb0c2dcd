#pragma once
// Packs the archives a manifest lists (tools/packer/archives/Manifest.h) from the sources beside it,
// converting each source by its kind (tools/packer/PackToolConverters.h).
//
//   std::string error;
//   if (!packer::PackArchives("data/archives.txt", "build/release/data", &error)) ...
//
// Every archive is built in memory before any is written, so a bad source leaves the output
// folder as it was. Section files (".drm") are stored in archive form: their sections become
// extents of the archive and the files keep only their fixed parts, as archive mode reads them.

#include <string>

#include "tools/packer/archives/Manifest.h"

namespace packer {

/// Reads the manifest at `manifestPath` and writes its archives into `outputFolder` (created
/// when missing). False with a message naming the file and line at the first problem.
bool PackArchives(const std::string& manifestPath, const std::string& outputFolder, std::string* error);

/// Writes the archives of a parsed manifest whose sources lie in `sourceFolder`.
bool PackManifest(const Manifest& manifest, const std::string& sourceFolder, const std::string& outputFolder,
                  std::string* error);

}  // namespace packer
