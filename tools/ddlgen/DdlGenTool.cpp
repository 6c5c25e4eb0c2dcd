/*
 * Turns a list of definition files into C++ files in two passes. The first reads and parses each
 * file against those parsed before it, so a file has to come after the ones it uses. The second
 * emits and writes, with the full list at hand. An error in the first pass ends the run before the
 * output folder is touched.
 */
#include "tools/ddlgen/DdlGenTool.h"

#include <fstream>
#include <sstream>

#include "tools/ddlgen/DdlEmitter.h"
#include "tools/ddlgen/DdlParser.h"

namespace vallorn::ddlgen {
namespace {

// Binary mode keeps line endings as stored, so WriteIfChanged compares the exact bytes it would
// write.
bool ReadText(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

/// Keeps the file's time stamp when the text is the same, so nothing that includes it rebuilds.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
  std::string old;
  if (ReadText(path, old) && old == text) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

bool GenerateDdlSources(const std::vector<std::filesystem::path>& definitions, const std::filesystem::path& outDir,
                        std::string& error) {
  std::vector<DdlFile> files;
  for (const std::filesystem::path& path : definitions) {
    std::string text;
    if (!ReadText(path, text)) {
      error = path.string() + ": cannot be read";
      return false;
    }
    // The stem is the name other files give in 'uses' and the start of the output names:
    // NetBasicTypes.ddl gives NetBasicTypes_DDL.h.
    DdlParseResult parsed = ParseDdl(text, path.stem().string(), files);
    if (!parsed.error.empty()) {
      error = parsed.error;
      return false;
    }
    // The generated code includes each game class from its file's folder.
    if (const std::string gameClass = FirstGameClass(parsed.file);
        !gameClass.empty() && parsed.file.gameFolder.empty()) {
      error = path.filename().string() + ": the game supplies '" + gameClass + "', but the file names no 'gamefolder'";
      return false;
    }
    files.push_back(std::move(parsed.file));
  }
  // The overload with an error code does not throw; a folder that could not be made shows up as a
  // failed write below.
  std::error_code made;
  std::filesystem::create_directories(outDir, made);
  for (const DdlFile& file : files) {
    const DdlSources sources = EmitDdl(file, files);
    std::vector<DdlNamedSource> outputs = {{file.name + "_DDL.h", sources.header},
                                           {file.name + "_DDL.cpp", sources.source},
                                           {file.name + "_DO.h", sources.classHeader}};
    outputs.insert(outputs.end(), sources.ownClassHeaders.begin(), sources.ownClassHeaders.end());
    for (const DdlNamedSource& output : outputs) {
      if (output.text.empty()) continue;  // no class of its own
      const std::filesystem::path target = outDir / output.name;
      if (!WriteIfChanged(target, output.text)) {
        error = target.string() + ": cannot be written";
        return false;
      }
    }
  }
  return true;
}

}  // namespace vallorn::ddlgen
