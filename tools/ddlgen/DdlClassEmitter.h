#pragma once
// Writes the duplicated-object classes of one parsed definition file: per class K its
// object part `_DO_K` (dataset members, creation, caller-side stubs of its remote methods,
// the dataset operation hook) and its class object `_DOC_K` (datasets by index, update
// protocols and filters, receiver-side dispatch of remote methods and actions, field
// trace), and the file's declarations object whose Init builds the class objects.
//
//   DdlClassSources classes = EmitDdlClasses(file, known);
//   if (!classes.header.empty()) Write(outDir / (file.name + "_DO.h"), classes.header);
//
// A class over one of the same file goes into a header of its own ("<File>_DO_<K>.h"),
// after the base's game class, which the file's main class header cannot include.

#include <set>
#include <string>
#include <vector>

#include "tools/ddlgen/DdlModel.h"

namespace vallorn::ddlgen {

/// A generated file: its name in the generated folder and its text.
struct DdlNamedSource {
  std::string name;
  std::string text;
};

struct DdlClassSources {
  std::string header;                     // "<File>_DO.h"; empty when the file declares no class
  std::vector<DdlNamedSource> ownHeaders;  // "<File>_DO_<K>.h" of each class K over one of the file
  std::string source;                     // the classes' operations, in namespace Corvane
  std::set<std::string> sourceIncludes;  // what that source needs beyond the header
};

/// The header of a class over another class of the same file, "<File>_DO_<K>.h".
std::string ClassHeaderName(const DdlFile& file, const DdlClass& type);

/// `known` holds the files read so far, `file`'s used ones among them.
DdlClassSources EmitDdlClasses(const DdlFile& file, const std::vector<DdlFile>& known);

}  // namespace vallorn::ddlgen
