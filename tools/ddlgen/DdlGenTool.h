#pragma once
// The generator's run: reads definition files in the order given (a file may use the
// records of the files before it) and writes "<File>_DDL.h" and "<File>_DDL.cpp" of each
// into the output folder, leaving a file untouched when its text is unchanged.
//
//   std::string error;
//   if (!GenerateDdlSources({"game/net/ddl/NetBasicTypes.ddl"}, outDir, error)) fail(error);

#include <filesystem>
#include <string>
#include <vector>

namespace vallorn::ddlgen {

/// False with a message naming the file and line (or the file that could not be read or
/// written, or that has game classes but names no game folder); nothing is written once any
/// file is refused.
bool GenerateDdlSources(const std::vector<std::filesystem::path>& definitions, const std::filesystem::path& outDir,
                        std::string& error);

}  // namespace vallorn::ddlgen
