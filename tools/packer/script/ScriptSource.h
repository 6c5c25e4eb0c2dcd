#pragma once
// The parsed form of a script assembly source: script types with their states, structs,
// members, methods and code, as ScriptTypeWriter lays them out into type records.
//
// Text form, one statement a line; "#" starts a comment, texts are in double quotes:
//
//   dependency NAME                      a section file loaded before this one ("audio\quay"),
//                                        outside the types: design data its records name
//   type NAME SECTION-ID                 begins a type (its name text and name symbol)
//     package SYMBOL "PATH"              package symbol and the path natives are registered under
//     name SYMBOL [SECOND]  version N  flags N  nativevalue  base SECTION-ID  linkorder N
//     membersize N  word30 N  word68 N  statecount N
//     state NAME [SECOND] [entry METHOD]  one state name (and its entry method)
//     handler METHOD|- ...               one state handler row: its method for states 0, 1, ...
//     struct NAME size N [flags N]       then: field TYPE NAME OFFSET [= INIT] ... endstruct
//     member TYPE NAME OFFSET [= INIT]
//     attach SECTION-ID OFFSET           a native value member to attach
//     method NAME [native] [kind N] [handler N] [locals N] [stack N] [flags N]
//       arg TYPE NAME OFFSET | result TYPE | local TYPE NAME OFFSET [= INIT]
//       localattach SECTION-ID OFFSET | LABEL: | MNEMONIC [OPERAND] [EXTRA] | word N
//     endmethod
//     raw OFFSET WORD                    overwrites a word of the finished record
//   end
//
// TYPE: void bool int float string byte elem word14 word15, T[N], array<T>, map<T>,
// native@ID[:SYMBOL], object[@ID[:SYMBOL]], struct:NAME, structref:NAME; a trailing "&"
// marks a by-reference value and "^N" adds flag bits. INIT: a number, true, false, a text,
// new@ID, record(WORD, ...) where a WORD data@ID is the address of that design data once
// loaded, or {KEY: INIT, ...} with indices, member names or texts as keys.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace packer {

struct ScriptTypeSpec {
  uint32_t kind = 0;
  uint32_t flags = 0;
  uint32_t count = 0;            ///< fixed arrays
  std::string symbol;            ///< type-name symbol (named kinds), empty for none
  int64_t typeId = -1;           ///< native values and objects: the section id, -1 for none
  std::string structName;        ///< structs and struct references
  std::shared_ptr<ScriptTypeSpec> element;  ///< fixed arrays, arrays, maps
};

struct ScriptInit {
  enum class Form { kNone, kWord, kText, kNewObject, kRecord, kPairs };
  Form form = Form::kNone;
  uint32_t word = 0;               ///< kWord; kNewObject: the section id
  std::string text;                ///< kText
  std::vector<uint32_t> words;     ///< kRecord
  std::vector<uint32_t> dataWords; ///< kRecord: indices of words naming design data by id (its address once loaded)
  struct Pair {
    std::string key;               ///< an index, a member name or a map key text
    bool keyIsText = false;
    std::shared_ptr<ScriptInit> value;
  };
  std::vector<Pair> pairs;         ///< kPairs
};

struct ScriptMemberSource {
  ScriptTypeSpec type;
  std::string name;
  uint32_t offset = 0;
  ScriptInit init;
  uint32_t line = 0;
};

struct ScriptAttachSource {
  uint32_t typeId = 0;
  uint32_t offset = 0;
};

struct ScriptInstruction {
  uint32_t opcode = 0;
  bool raw = false;              ///< a raw word (`word N`): `operand` is the whole word
  uint32_t operand = 0;
  std::string label;             ///< label operands
  std::string extra;             ///< the extra word's token
  bool extraIsText = false;
  uint32_t line = 0;
};

struct ScriptMethodSource {
  std::string name;
  bool native = false;
  uint32_t kind = 0;
  uint32_t handler = 0;
  uint32_t localsSize = 0;
  bool localsGiven = false;
  uint32_t stackWords = 8;
  uint32_t flags = 0;
  std::vector<ScriptMemberSource> arguments;
  ScriptTypeSpec result;
  std::vector<ScriptMemberSource> locals;
  std::vector<ScriptAttachSource> localAttach;
  std::vector<ScriptInstruction> code;
  std::vector<std::pair<std::string, uint32_t>> labels;  ///< label, instruction index
  uint32_t line = 0;
};

struct ScriptStructSource {
  std::string name;
  uint32_t size = 0;
  int64_t flags = -1;            ///< -1: worked out from the fields
  std::vector<ScriptMemberSource> fields;
};

struct ScriptStateSource {
  std::string name;
  std::string second;
  std::string entry;             ///< entry method, empty for none
};

struct ScriptTypeSource {
  std::string name;
  uint32_t sectionId = 0;
  std::string nameSymbol, secondSymbol, packageSymbol, packagePath;
  uint32_t version = 4;
  uint32_t flags = 0;
  int64_t baseId = -1;
  uint32_t linkOrder = 0;
  int64_t memberSize = -1;       ///< -1: worked out from the members
  uint32_t word30 = 0, word68 = 0;
  int64_t stateCount = -1;       ///< -1: the number of states
  std::vector<ScriptStateSource> states;
  std::vector<std::vector<std::string>> handlers;
  std::vector<ScriptStructSource> structs;
  std::vector<ScriptMemberSource> members;
  std::vector<ScriptAttachSource> attach;
  std::vector<ScriptMethodSource> methods;
  std::vector<std::pair<uint32_t, uint32_t>> raw;  ///< record offset, word
  uint32_t line = 0;
};

/// A whole assembly source: its types and the section files loaded before its own.
struct ScriptFileSource {
  std::vector<ScriptTypeSource> types;
  std::vector<std::string> dependencies;
};

/// Parses an assembly source; `name` prefixes the messages. False with "name:line: what".
bool ParseScriptSource(const std::string& text, const std::string& name, ScriptFileSource* source, std::string* error);

}  // namespace packer
