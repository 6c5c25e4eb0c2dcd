#pragma once
// Turns a readable source of data/ into the bytes the engine reads, chosen by the ending of
// the source's name; a source of no known kind is stored as it is.
//
//   std::vector<uint8_t> bytes;
//   std::string error;
//   if (!packer::ConvertSource("local/english.locals.txt", text, &bytes, &error)) ...  // "name:3: ..."
//
// Kinds:
//   *.locals.txt   -> "locals.bin": lines "KEY: TEXT" (a key without a line has no text; the
//                     texts are stored in line order; escapes \n \t \\ \u{E003})
//   *.symbols.txt  -> "symbol.ids": lines "ID NAME"
//   *.unit.txt     -> a unit's section file: one line "id N"
//   *.padshock.txt -> a pad-shock library ("padshocklib.tfb"): an "effect NAME [loop START
//                     END]" line opens an effect, a "channel linear|step [bias B] [gain G]"
//                     line one of its channels (bias 0, gain 1 unless given), and each
//                     "TIME VALUE" line after it adds a point (times in seconds, ascending)
//   *.object.txt   -> an object's section file (ObjectSources.h)
//   *.units.txt    -> "objlist.dat": one unit name a line
//   *.mul.txt      -> a ".mul" stream file (MulWriter.h)
//   *.nav.txt      -> a navigation data image of one planner mesh (NavMeshSource.h)
//   *.texture.txt  -> streamed texture data (textures/PCD9TextureWriter.h)
// Lines starting with "#" and blank lines are skipped in all of them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/packer/script/LocalsTableWriter.h"
#include "tools/packer/PadShockWriter.h"
#include "tools/packer/archives/MulWriter.h"
#include "tools/packer/script/SymbolIdsWriter.h"
#include "tools/packer/units/UnitFileWriter.h"

namespace packer {

/// The bytes to store for the source `name` whose contents are `source`. False with
/// "name:line: what" in `error` when a convertible source is malformed.
bool ConvertSource(const std::string& name, const std::vector<uint8_t>& source, std::vector<uint8_t>* bytes,
                   std::string* error);

/// True when a source name ends with `ending` (".locals.txt").
bool SourceEndsWith(const std::string& text, const char* ending);

/// Calls visit for each line of a source that is neither blank nor a comment; false with
/// "name:line: problem" in `error` at the first line visit refuses.
bool ForEachSourceLine(const std::string& text, const std::string& name, std::string* error,
                       const std::function<bool(const std::string& line, std::string* problem)>& visit);
/// The same, visit also taking the line's number (1 for the first line of the text).
bool ForEachNumberedSourceLine(
    const std::string& text, const std::string& name, std::string* error,
    const std::function<bool(const std::string& line, uint32_t number, std::string* problem)>& visit);

/// Reads a string-table source (the *.locals.txt form).
bool ParseLocalsSource(const std::string& text, const std::string& name, LocalsTableSource* table,
                       std::string* error);
/// Reads a symbol-id source (the *.symbols.txt form).
bool ParseSymbolIdsSource(const std::string& text, const std::string& name, std::vector<SymbolIdEntry>* entries,
                          std::string* error);
/// A unit source into its section file, its graph lines read from the source folder's graphs.
bool ConvertUnitSource(const std::string& text, const std::string& name, const std::string& sourceFolder,
                       std::vector<uint8_t>* bytes, std::string* error);
/// Reads a unit source (the *.unit.txt form).
bool ParseUnitSource(const std::string& text, const std::string& name, UnitSource* unit, std::string* error);
/// Reads a pad-shock library source (the *.padshock.txt form) into a writer.
bool ParsePadShockSource(const std::string& text, const std::string& name, PadShockWriter* library,
                         std::string* error);

}  // namespace packer
