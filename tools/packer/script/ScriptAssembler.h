#pragma once
// The script assembler: turns an assembly source (ScriptSource.h) into one script section
// (type 8) per script type, laid out exactly as the engine reads type records in place:
// pointers inside the record are internal-pointer relocations, and the types a record
// names (its base, the types of its values, types in its code) are resource-pointer
// relocations by section id, also listed as the record's referenced types.
//
//   packer::ScriptSymbols symbols = [](const std::string& name, uint16_t* id) { ... };
//   std::vector<packer::SectionFileSection> sections;
//   if (!packer::AssembleScript(text, "bench.script.txt", symbols, &sections, &error)) ...
//
// Names become symbol ids through `symbols`; a name it does not know is an error naming
// its line.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/packer/script/ScriptSource.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

/// The id of a name; false when the name has none.
using ScriptSymbols = std::function<bool(const std::string& name, uint16_t* id)>;

/// Lays out parsed types; false with "name:line: what" in `error`.
bool WriteScriptTypes(const std::vector<ScriptTypeSource>& types, const std::string& name, const ScriptSymbols& symbols,
                      std::vector<SectionFileSection>* sections, std::string* error);
/// Parses and lays out an assembly source's types (its dependencies are the section file's).
bool AssembleScript(const std::string& text, const std::string& name, const ScriptSymbols& symbols,
                    std::vector<SectionFileSection>* sections, std::string* error);

/// The section file (".drm") of a *.script.txt source with its dependencies, its names taken from `symbols`.
bool ConvertScriptSource(const std::string& text, const std::string& name, const std::map<std::string, uint16_t>& symbols,
                         std::vector<uint8_t>* bytes, std::string* error);

}  // namespace packer
