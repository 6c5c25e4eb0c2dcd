#pragma once
// Writes the C++ classes of one parsed definition file: per record its field class with
// copy, equality, writer, reader and field trace; per dataset its field class with writer,
// reader and field trace; its duplicated-object classes (DdlClassEmitter.h); the file's
// declarations object.
//
//   DdlSources sources = EmitDdl(file, known);
//   Write(outDir / (file.name + "_DDL.h"), sources.header);

#include <string>
#include <vector>

#include "tools/ddlgen/DdlClassEmitter.h"
#include "tools/ddlgen/DdlModel.h"

namespace vallorn::ddlgen {

struct DdlSources {
  std::string header;  // "<File>_DDL.h"
  std::string source;  // "<File>_DDL.cpp"
  std::string classHeader;  // "<File>_DO.h"; empty when the file declares no class
  std::vector<DdlNamedSource> ownClassHeaders;  // "<File>_DO_<K>.h" of each class over one of the file
};

/// `known` holds the files `file` uses.
DdlSources EmitDdl(const DdlFile& file, const std::vector<DdlFile>& known);

}  // namespace vallorn::ddlgen
