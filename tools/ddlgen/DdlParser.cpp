#include "tools/ddlgen/DdlParser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

namespace vallorn::ddlgen {
namespace {

constexpr std::array<std::string_view, 11> kScalarTypes = {"bool",  "byte",   "int8",  "int16",  "uint16",  "int32",
                                                           "uint32", "float", "uint64", "dohandle", "string"};
constexpr std::array<std::string_view, 1> kRecordProperties = {"concrete"};
constexpr std::array<std::string_view, 6> kDataSetProperties = {
    "concrete", "basic_update_protocol", "update_perf_counter", "upon_request_filter", "constant", "unreliable"};
constexpr std::array<std::string_view, 2> kContainerTemplates = {"membervector", "memberlist"};
constexpr std::array<std::string_view, 4> kContainerElements = {"int8", "uint16", "int32", "float"};
/// Fixed arrays beyond this are a typing mistake rather than a wire layout.
constexpr uint32_t kMaxArrayLength = 4096;

template <size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream stream{std::string(line)};
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

bool IsIdentifier(std::string_view word) {
  if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

class Parser {
 public:
  Parser(const std::string& fileName, const std::vector<DdlFile>& known) : known_(known) {
    result_.file.name = fileName;
  }

  DdlParseResult Run(std::string_view text) {
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size() && result_.error.empty()) {
      const size_t end = std::min(text.find('\n', start), text.size());
      ++lineNumber;
      std::string_view line = text.substr(start, end - start);
      if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      ParseLine(SplitWords(line), lineNumber);
      start = end + 1;
    }
    if (result_.error.empty() && open_ != nullptr) Fail(open_->line, "'" + open_->name + "' has no 'end'");
    return std::move(result_);
  }

 private:
  void Fail(int line, const std::string& message) {
    if (result_.error.empty()) result_.error = result_.file.name + ".ddl:" + std::to_string(line) + ": " + message;
  }

  void ParseLine(const std::vector<std::string>& words, int line) {
    if (words.empty()) return;
    const std::string& keyword = words[0];
    if (open_ != nullptr) {
      if (keyword == "end" && words.size() == 1) return CloseType(line);
      if (keyword == "record" || keyword == "dataset") return Fail(line, "'" + open_->name + "' has no 'end'");
      return ParseField(words, line);
    }
    if (keyword == "uses") return ParseUses(words, line);
    if (keyword == "record") return OpenType(DdlKind::kRecord, words, line);
    if (keyword == "dataset") return OpenType(DdlKind::kDataSet, words, line);
    Fail(line, "expected 'uses', 'record' or 'dataset', found '" + keyword + "'");
  }

  void ParseUses(const std::vector<std::string>& words, int line) {
    if (words.size() != 2) return Fail(line, "'uses' takes one file name");
    const bool found = std::any_of(known_.begin(), known_.end(), [&](const DdlFile& f) { return f.name == words[1]; });
    if (!found) return Fail(line, "unknown file '" + words[1] + "'");
    result_.file.uses.push_back(words[1]);
  }

  void OpenType(DdlKind kind, const std::vector<std::string>& words, int line) {
    if (words.size() < 2 || !IsIdentifier(words[1])) return Fail(line, "'" + words[0] + "' needs a name");
    if (FindAnyType(words[1])) return Fail(line, "'" + words[1] + "' is declared twice");
    DdlType type;
    type.kind = kind;
    type.name = words[1];
    type.line = line;
    for (size_t i = 2; i < words.size(); ++i) {
      const bool allowed =
          kind == DdlKind::kRecord ? Contains(kRecordProperties, words[i]) : Contains(kDataSetProperties, words[i]);
      if (!allowed) return Fail(line, "unknown property '" + words[i] + "' of " + words[0] + " '" + words[1] + "'");
      if (type.HasProperty(words[i])) return Fail(line, "property '" + words[i] + "' given twice");
      type.properties.push_back(words[i]);
    }
    result_.file.types.push_back(std::move(type));
    open_ = &result_.file.types.back();
  }

  void CloseType(int line) {
    if (open_->fields.empty()) Fail(line, "'" + open_->name + "' has no fields");
    open_ = nullptr;
  }

  void ParseField(const std::vector<std::string>& words, int line) {
    if (words.size() != 2) return Fail(line, "a field is a type and a name");
    DdlField field;
    field.type = words[0];
    field.line = line;
    std::string name = words[1];
    if (const size_t bracket = name.find('['); bracket != std::string::npos) {
      if (name.back() != ']') return Fail(line, "malformed array length in '" + name + "'");
      const std::string digits = name.substr(bracket + 1, name.size() - bracket - 2);
      uint32_t length = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
      if (error != std::errc() || end != digits.data() + digits.size() || length == 0 || length > kMaxArrayLength)
        return Fail(line, "array length of '" + name + "' must be 1 to " + std::to_string(kMaxArrayLength));
      field.arrayLength = length;
      name.resize(bracket);
    }
    if (!IsIdentifier(name)) return Fail(line, "'" + name + "' is not a field name");
    for (const DdlField& other : open_->fields)
      if (other.name == name) return Fail(line, "field '" + name + "' is declared twice");
    if (IsContainerType(field.type)) {
      if (field.arrayLength != 0) return Fail(line, "a container cannot be an array");
    } else if (!IsScalarType(field.type)) {
      const DdlType* record = FindRecord(result_.file, known_, field.type);
      if (record == nullptr || record == open_) return Fail(line, "unknown type '" + field.type + "'");
    }
    field.name = name;
    open_->fields.push_back(std::move(field));
  }

  bool FindAnyType(const std::string& name) const {
    return std::any_of(result_.file.types.begin(), result_.file.types.end(),
                       [&](const DdlType& t) { return t.name == name; });
  }

  const std::vector<DdlFile>& known_;
  DdlParseResult result_;
  DdlType* open_ = nullptr;  // the record or dataset whose fields are being read
};

}  // namespace

bool DdlType::HasProperty(const std::string& property) const {
  return std::find(properties.begin(), properties.end(), property) != properties.end();
}

bool IsScalarType(std::string_view type) { return Contains(kScalarTypes, type); }

bool IsContainerType(std::string_view type) {
  const size_t open = type.find('<');
  if (open == std::string_view::npos || type.back() != '>') return false;
  return Contains(kContainerTemplates, type.substr(0, open)) && Contains(kContainerElements, ContainerElement(type));
}

std::string ContainerElement(std::string_view type) {
  const size_t open = type.find('<');
  if (open == std::string_view::npos || type.size() < open + 2) return "";
  return std::string(type.substr(open + 1, type.size() - open - 2));
}

DdlParseResult ParseDdl(std::string_view text, const std::string& fileName, const std::vector<DdlFile>& known) {
  return Parser(fileName, known).Run(text);
}

const DdlType* FindRecord(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name) {
  auto findIn = [&](const DdlFile& f) -> const DdlType* {
    for (const DdlType& type : f.types)
      if (type.kind == DdlKind::kRecord && type.name == name) return &type;
    return nullptr;
  };
  if (const DdlType* own = findIn(file)) return own;
  for (const std::string& used : file.uses)
    for (const DdlFile& other : known)
      if (other.name == used)
        if (const DdlType* found = findIn(other)) return found;
  return nullptr;
}

}  // namespace vallorn::ddlgen
