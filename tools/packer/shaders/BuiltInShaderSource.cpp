/*
 * Parses the line-based text description of the built-in shaders into programs and tables. Lines
 * are split into words; a layout, program or table line opens a block, and the lines after it are
 * read as fields, bindings or entries of that block. Names are resolved as they are met, so a
 * layout must come before the programs that bind it and a program before the tables that list it.
 * The first bad line stops parsing with its number in the error. The number of libraries is
 * checked once the text has ended.
 */
#include "tools/packer/shaders/BuiltInShaderSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "tools/packer/shaders/ShaderBlobWriter.h"

namespace packer {
namespace {

using platform::d3d::ShaderResourceKind;
using platform::d3d::ShaderStage;

constexpr uint32_t kRegisterBytes = 16;  // a constant register, and a cbuffer array element's stride
constexpr const char* kD3D9ConstantsName = "$Registers";

// A constant buffer's shape as read from a layout block. The name is the one written to the
// container, while the ID that programs refer to is the key in layouts_.
struct LayoutSource {
  std::string name;
  uint32_t byteSize;
  std::vector<ShaderVariableSource> fields;
};

// Sizes are those of a single value without padding; ParseFieldSize adds the array stride.
struct TypeSize {
  const char* name;
  uint32_t bytes;
};
constexpr TypeSize kTypeSizes[] = {{"float", 4},     {"float2", 8},     {"float3", 12},   {"float4", 16},
                                   {"float2x4", 32}, {"float3x4", 48},  {"float4x4", 64}, {"int", 4},
                                   {"int2", 8},      {"int3", 12},      {"int4", 16},     {"uint", 4},
                                   {"bool", 4}};

// Base 0 lets the prefix choose the radix: "16" and "0x10" both give 16, and "010" gives 8. The
// whole text must be consumed, and a result above 32 bits is refused. `value` is left alone on
// failure.
bool ParseSourceNumber(const std::string& text, uint32_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const unsigned long long parsed = strtoull(text.c_str(), &end, 0);
  if (*end != '\0' || parsed > UINT32_MAX) return false;
  *value = static_cast<uint32_t>(parsed);
  return true;
}

// "float4", "float4[16]" (copies 16 bytes apart) or a size in bytes.
bool ParseFieldSize(const std::string& text, uint32_t* bytes) {
  // A plain number is tried first and taken as a byte count; only other text is looked up as a
  // type.
  if (ParseSourceNumber(text, bytes)) return true;
  const size_t bracket = text.find('[');
  const std::string type = text.substr(0, bracket);
  uint32_t copies = 1;
  if (bracket != std::string::npos) {
    // For "float4[16]" the bracket is at 6 and the length is 10, so the count is the 10 - 6 - 2 =
    // 2 characters "16".
    if (text.back() != ']' || !ParseSourceNumber(text.substr(bracket + 1, text.size() - bracket - 2), &copies) ||
        copies == 0) {
      return false;
    }
  }
  for (const TypeSize& size : kTypeSizes) {
    if (type != size.name) continue;
    // Copies start on register boundaries, but the last one is not padded: float3[4] has a stride
    // of 16 and takes 3 * 16 + 12 = 60 bytes. A float4x4 already fills whole registers, so its
    // stride stays 64.
    const uint32_t stride = (size.bytes + kRegisterBytes - 1) / kRegisterBytes * kRegisterBytes;
    *bytes = (copies - 1) * stride + size.bytes;
    return true;
  }
  return false;
}

// "vs_4_0" and the like.
bool ParseModel(const std::string& text, ShaderContainerSource* program, uint32_t* kindWord) {
  struct Prefix {
    const char* text;
    ShaderStage stage;
    uint32_t kindWord;
  };
  static constexpr Prefix kPrefixes[] = {{"vs", ShaderStage::Vertex, zyn::kShaderLibVertex},
                                         {"ps", ShaderStage::Pixel, zyn::kShaderLibPixel},
                                         {"gs", ShaderStage::Geometry, zyn::kShaderLibGeometry},
                                         {"hs", ShaderStage::Hull, zyn::kShaderLibHull},
                                         {"ds", ShaderStage::Domain, zyn::kShaderLibDomain},
                                         {"cs", ShaderStage::Compute, zyn::kShaderLibCompute}};
  // The fixed length of six allows one digit for each version number. It is tested first, so the
  // indexing that follows stays in range.
  if (text.size() != 6 || text[2] != '_' || text[4] != '_' || !isdigit(static_cast<unsigned char>(text[3])) ||
      !isdigit(static_cast<unsigned char>(text[5]))) {
    return false;
  }
  // Sets both the stage for the container and the kind word that ParseEntry compares with the
  // table's. "ps_5_0" gives Pixel, 5 and 0.
  for (const Prefix& prefix : kPrefixes) {
    if (text.compare(0, 2, prefix.text) != 0) continue;
    program->stage = prefix.stage;
    program->modelMajor = static_cast<uint8_t>(text[3] - '0');
    program->modelMinor = static_cast<uint8_t>(text[5] - '0');
    *kindWord = prefix.kindWord;
    return true;
  }
  return false;
}

bool ParseKind(const std::string& text, uint32_t* kindWord) {
  static constexpr std::pair<const char*, uint32_t> kKinds[] = {
      {"pixel", zyn::kShaderLibPixel},     {"vertex", zyn::kShaderLibVertex},   {"hull", zyn::kShaderLibHull},
      {"domain", zyn::kShaderLibDomain},   {"compute", zyn::kShaderLibCompute}, {"geometry", zyn::kShaderLibGeometry}};
  for (const auto& [name, word] : kKinds) {
    if (text == name) {
      *kindWord = word;
      return true;
    }
  }
  return false;
}

// The Library group is absent on purpose of the lookup: a `table` line can't name it, and tables
// of that group come from `library` lines.
bool ParseGroup(const std::string& text, zyn::BuiltInShaderGroup* group) {
  static constexpr std::pair<const char*, zyn::BuiltInShaderGroup> kGroups[] = {
      {"device", zyn::BuiltInShaderGroup::Device},
      {"dx9-library", zyn::BuiltInShaderGroup::D3D9Library},
      {"dx9-device", zyn::BuiltInShaderGroup::D3D9Device},
      {"dx9-downsample", zyn::BuiltInShaderGroup::D3D9Downsample}};
  for (const auto& [name, value] : kGroups) {
    if (text == name) {
      *group = value;
      return true;
    }
  }
  return false;
}

// "SV_POSITION,TEXCOORD2" -> elements with their semantic index and register; "-" none.
bool ParseSignature(const std::string& text, std::vector<ShaderSignatureSource>* elements) {
  // A lone dash leaves the list empty, so a program without inputs or outputs still has a word in
  // that column.
  if (text == "-") return true;
  std::stringstream list(text);
  std::string semantic;
  while (std::getline(list, semantic, ',')) {
    // The length must be below kShaderNameBytes to leave room for the terminating zero.
    if (semantic.empty() || semantic.size() >= platform::d3d::kShaderNameBytes) return false;
    // Walks back over the trailing digits: "TEXCOORD2" splits at 8 into "TEXCOORD" and index 2,
    // while "COLOR" has no digits and gets index 0. Text made only of digits has no name and is
    // refused.
    size_t digits = semantic.size();
    while (digits > 0 && isdigit(static_cast<unsigned char>(semantic[digits - 1]))) --digits;
    if (digits == 0) return false;
    const uint32_t index = digits == semantic.size() ? 0u : static_cast<uint32_t>(atoi(semantic.c_str() + digits));
    // The register is the element's position in the list, so "SV_POSITION,TEXCOORD2" gets
    // registers 0 and 1 whatever the semantic indices are.
    elements->push_back({semantic.substr(0, digits), index, static_cast<uint32_t>(elements->size())});
  }
  return true;
}

// Holds the state carried from line to line. open_ tells which block is being filled, and
// layoutId_, programId_ or the last table in source_ tells where its lines go. An instance parses
// one text, since its counters and maps are not reset.
class ShaderSourceParser {
 public:
  ShaderSourceParser(BuiltInShaderSource* source, std::string* error) : source_(source), error_(error) {}

  bool Parse(const std::string& text) {
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      // Counted before comments and blank lines are dropped, so error messages match the lines of
      // the source text.
      ++lineNumber_;
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line.resize(hash);
      std::stringstream words(line);
      std::vector<std::string> tokens;
      for (std::string word; words >> word;) tokens.push_back(word);
      if (tokens.empty()) continue;
      if (!ParseLine(tokens)) return false;
    }
    return Finish();
  }

 private:
  enum class Open { None, LayoutSource, Program, Table };

  bool Fail(const std::string& what) {
    *error_ = "line " + std::to_string(lineNumber_) + ": " + what;
    return false;
  }

  bool ParseLine(const std::vector<std::string>& t) {
    // Block keywords are tested before the open block is consulted, so they end the current block
    // without a closing line. A field can therefore not be called "layout", "program", "library"
    // or "table".
    if (t[0] == "layout") return ParseLayout(t);
    if (t[0] == "program") return ParseProgram(t);
    if (t[0] == "library" || t[0] == "table") return ParseTable(t);
    switch (open_) {
      case Open::LayoutSource: return ParseField(t);
      case Open::Program: return ParseBinding(t);
      case Open::Table: return ParseEntry(t);
      case Open::None: break;
    }
    return Fail("\"" + t[0] + "\" outside a layout, program or table");
  }

  bool ParseLayout(const std::vector<std::string>& t) {
    LayoutSource layout;
    if (t.size() != 4 || !ParseSourceNumber(t[3], &layout.byteSize)) return Fail("expected: layout ID NAME BYTES");
    // Only the ID must be unique; two layouts may give their buffers the same name.
    if (layouts_.contains(t[1])) return Fail("layout \"" + t[1] + "\" given twice");
    layout.name = t[2];
    layoutId_ = t[1];
    layouts_[t[1]] = layout;
    open_ = Open::LayoutSource;
    return true;
  }

  bool ParseField(const std::vector<std::string>& t) {
    ShaderVariableSource field{t[0], 0, 0};
    if (t.size() != 3 || !ParseSourceNumber(t[1], &field.byteOffset) || !ParseFieldSize(t[2], &field.byteSize)) {
      return Fail("expected: FIELD OFFSET TYPE");
    }
    // The lookup finds an existing layout, because this state is entered only after ParseLayout
    // has stored one under layoutId_.
    LayoutSource& layout = layouts_[layoutId_];
    // The sum is made in 64 bits: offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 0x10 in 32 bits
    // and pass. A field may end exactly at the buffer's end.
    if (uint64_t{field.byteOffset} + field.byteSize > layout.byteSize) {
      return Fail("field \"" + field.name + "\" lies outside its buffer");
    }
    layout.fields.push_back(field);
    return true;
  }

  bool ParseProgram(const std::vector<std::string>& t) {
    ShaderContainerSource program;
    uint32_t kindWord = 0;
    // Everything is parsed into a local program first, so a malformed line adds nothing to the
    // result.
    if (t.size() != 6 || t[4] != "->" || !ParseModel(t[2], &program, &kindWord) ||
        !ParseSignature(t[3], &program.inputs) || !ParseSignature(t[5], &program.outputs)) {
      return Fail("expected: program ID MODEL INPUTS -> OUTPUTS");
    }
    if (source_->programs.contains(t[1])) return Fail("program \"" + t[1] + "\" given twice");
    programId_ = t[1];
    source_->programs[t[1]] = program;
    // Kept beside the program because the container source has no kind word, and ParseEntry needs
    // it to match programs with tables.
    programKinds_[t[1]] = kindWord;
    open_ = Open::Program;
    return true;
  }

  bool ParseBinding(const std::vector<std::string>& t) {
    uint32_t reg = 0;
    // The first character picks the register type and the rest is its number, so "t3" is texture
    // register 3.
    if (t.size() < 2 || t[0].size() < 2 || !ParseSourceNumber(t[0].substr(1), &reg)) return Fail("expected: REGISTER NAME");
    ShaderContainerSource& program = source_->programs[programId_];
    const char letter = t[0][0];
    // Handled before the two-word check, since a constant may carry a register count as a third
    // word.
    if (letter == 'c') return AddD3D9Constant(t, reg, &program);
    if (t.size() != 2) return Fail("expected: REGISTER NAME");
    if (letter == 'b') {
      auto found = layouts_.find(t[1]);
      if (found == layouts_.end()) return Fail("unknown layout \"" + t[1] + "\"");
      const LayoutSource& layout = found->second;
      // A buffer is recorded twice under the layout's name: as a bound resource and as a layout
      // with its fields. Copying the fields here is enough, because the layout's block has closed
      // and its ID can't be given again.
      program.resources.push_back({layout.name, ShaderResourceKind::ConstantBuffer, reg});
      program.constantBuffers.push_back({layout.name, reg, layout.byteSize, layout.fields});
      return true;
    }
    // The kind count is no real kind and serves as the mark for an unknown letter.
    const ShaderResourceKind kind = letter == 't'   ? ShaderResourceKind::Texture
                                    : letter == 's' ? ShaderResourceKind::Sampler
                                    : letter == 'u' ? ShaderResourceKind::UnorderedAccess
                                                    : ShaderResourceKind{platform::d3d::kShaderResourceKindCount};
    if (kind == ShaderResourceKind{platform::d3d::kShaderResourceKindCount}) {
      return Fail("unknown register \"" + t[0] + "\"");
    }
    program.resources.push_back({t[1], kind, reg});
    return true;
  }

  // Direct3D 9 float constants: variables of one register buffer, 16 bytes a register.
  bool AddD3D9Constant(const std::vector<std::string>& t, uint32_t reg, ShaderContainerSource* program) {
    uint32_t registers = 1;
    if (t.size() > 3 || (t.size() == 3 && (!ParseSourceNumber(t[2], &registers) || registers == 0))) {
      return Fail("expected: cN NAME [REGISTERS]");
    }
    // The first constant creates the buffer with size 0, and later ones extend it. Any other
    // buffer already in the program makes the line fail. Unlike a `b` line, this adds no entry to
    // the program's resources.
    if (program->constantBuffers.empty()) {
      program->constantBuffers.push_back({kD3D9ConstantsName, 0, 0, {}});
    } else if (program->constantBuffers.size() != 1 || program->constantBuffers[0].name != kD3D9ConstantsName) {
      return Fail("float constants beside constant buffers");
    }
    ShaderConstantBufferSource& buffer = program->constantBuffers[0];
    // "c4 NAME 3" becomes a variable at byte 64 with 48 bytes, and the buffer grows to at least (4
    // + 3) * 16 = 112 bytes. Taking the maximum lets constants come in any register order.
    buffer.variables.push_back({t[1], reg * kRegisterBytes, registers * kRegisterBytes});
    buffer.byteSize = std::max(buffer.byteSize, (reg + registers) * kRegisterBytes);
    return true;
  }

  bool ParseTable(const std::vector<std::string>& t) {
    // These defaults suit a library: its group, and the usual first word unless the line overrides
    // it. A `table` line replaces the group and has no way to set the first word.
    BuiltInShaderTableSource table{zyn::BuiltInShaderGroup::Library, 0, 0, kShaderRecordFirstWord, {}};
    const bool library = t[0] == "library";
    if (library) {
      uint32_t number = 0;
      const bool firstWord = t.size() == 6 && t[4] == "firstword" && ParseSourceNumber(t[5], &table.firstWord);
      if ((t.size() != 4 && !firstWord) || !ParseSourceNumber(t[1], &number)) {
        return Fail("expected: library N KIND ENTRIES [firstword WORD]");
      }
      // The count goes up before the comparison, so the message names the number that was due:
      // after library 1, "library 3" fails with "library 2 expected".
      if (number != ++libraryCount_) return Fail("library " + std::to_string(libraryCount_) + " expected");
    } else if (t.size() != 4 || !ParseGroup(t[1], &table.group)) {
      return Fail("expected: table GROUP KIND ENTRIES");
    }
    if (!ParseKind(t[2], &table.kindWord) || !ParseSourceNumber(t[3], &table.entryCount) || table.entryCount == 0) {
      return Fail("unknown kind or entry count");
    }
    source_->tables.push_back(table);
    open_ = Open::Table;
    return true;
  }

  bool ParseEntry(const std::vector<std::string>& t) {
    uint32_t entry = 0;
    if (t.size() != 2 || !ParseSourceNumber(t[0], &entry)) return Fail("expected: ENTRY PROGRAM");
    // The last table is the open one, since ParseTable appends it before it sets the state.
    BuiltInShaderTableSource& table = source_->tables.back();
    if (entry >= table.entryCount) return Fail("entry " + t[0] + " outside its table");
    // Entries may come in any order and leave gaps, but an index may appear only once.
    for (const BuiltInShaderEntrySource& other : table.entries) {
      if (other.entry == entry) return Fail("entry " + t[0] + " given twice");
    }
    auto kind = programKinds_.find(t[1]);
    if (kind == programKinds_.end()) return Fail("unknown program \"" + t[1] + "\"");
    // Keeps, for example, a vertex program out of a pixel table.
    if (kind->second != table.kindWord) return Fail("program \"" + t[1] + "\" is not of its table's kind");
    table.entries.push_back({entry, t[1]});
    return true;
  }

  // Numbering is enforced line by line, so comparing the total is enough to show that libraries 1
  // to kBuiltInLibraryCount are all there. The error carries the number of the last line.
  bool Finish() {
    if (libraryCount_ != zyn::kBuiltInLibraryCount) {
      return Fail(std::to_string(libraryCount_) + " libraries, not " +
                  std::to_string(zyn::kBuiltInLibraryCount));
    }
    return true;
  }

  // Neither pointer is owned; both must outlive the parser.
  BuiltInShaderSource* source_;
  std::string* error_;
  int lineNumber_ = 0;
  Open open_ = Open::None;
  std::string layoutId_;
  std::string programId_;
  std::map<std::string, LayoutSource> layouts_;
  std::map<std::string, uint32_t> programKinds_;
  uint32_t libraryCount_ = 0;
};

}  // namespace

bool ParseBuiltInShaderSource(const std::string& text, BuiltInShaderSource* source, std::string* error) {
  *source = BuiltInShaderSource{};
  // The result is filled as lines are accepted, so after a failure it may hold the part read
  // before the bad line.
  return ShaderSourceParser(source, error).Parse(text);
}

}  // namespace packer
