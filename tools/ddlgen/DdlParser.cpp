/*
 * Reads a definition text line by line into a DdlFile and answers name lookups over parsed files.
 * Each line loses its '#' comment, is split at white space and goes to a handler chosen by its
 * first word and by whether a type or a class is open. Names are resolved as they are met, so a
 * declaration has to stand above its use or in a file named by an earlier 'uses' line. The first
 * error stops the reading. Lookups that return pointers point into the files passed in, which must
 * stay in place while those are held.
 */
#include "tools/ddlgen/DdlParser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

namespace vallorn::ddlgen {
namespace {

// These words are types without any lookup. 'string' is the one without a fixed size, so
// ParseMethod and IsCheckableElement rule it out by name.
constexpr std::array<std::string_view, 11> kScalarTypes = {"bool",  "byte",   "int8",  "int16",  "uint16",  "int32",
                                                           "uint32", "float", "uint64", "dohandle", "string"};
constexpr std::array<std::string_view, 1> kRecordProperties = {"concrete"};
constexpr std::array<std::string_view, 8> kDataSetProperties = {
    "concrete", "basic_update_protocol", "update_perf_counter", "upon_request_filter",
    "constant", "unreliable",            "before_hook",         "extrapolation_filter"};
/// The field types of an extrapolated dataset: each is one channel of its model.
constexpr std::array<std::string_view, 3> kChannelTypes = {"float", "int16", "int8"};
/// The channels a dead-reckoning model holds (game/net/extrapolation/PHBDRModel.h).
constexpr size_t kMaxChannels = 4;
constexpr std::array<std::string_view, 5> kClassProperties = {"userdo", "globaldo", "wellknown", "game_root",
                                                            "givenid"};
constexpr std::string_view kRemoteMethodPrefix = "RMC_";
constexpr std::array<std::string_view, 2> kContainerTemplates = {"membervector", "memberlist"};
constexpr std::array<std::string_view, 4> kContainerElements = {"int8", "uint16", "int32", "float"};
constexpr std::array<std::string_view, 2> kQueueTemplates = {"qvector", "qlist"};
constexpr std::array<std::string_view, 9> kQueueElements = {"byte",  "int8",   "int16", "uint16",  "int32",
                                                            "uint32", "float", "uint64", "dohandle"};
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
  // The cast matters: the character tests are undefined for a negative char, which a byte beyond
  // ASCII can be.
  if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

/// Names joined by '/': no empty part, no "." or "..", nothing from the root.
bool IsFolderPath(std::string_view path) {
  // For "game/net" the parts are [0, 4) and, from 5, the rest. A leading, doubled or trailing
  // slash yields an empty part, which IsIdentifier refuses; so does a dot.
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    if (!IsIdentifier(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)))
      return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

const DdlType* FindTypeIn(const DdlFile& file, DdlKind kind, const std::string& name) {
  for (const DdlType& type : file.types)
    if (type.kind == kind && type.name == name) return &type;
  return nullptr;
}

// A line-driven state machine for one text. At most one of open_ and openClass_ is set, and it
// decides how the next line is read. Run moves the result out, so a Parser serves a single call.
class Parser {
 public:
  Parser(const std::string& fileName, const std::vector<DdlFile>& known) : known_(known) {
    result_.file.name = fileName;
  }

  DdlParseResult Run(std::string_view text) {
    int lineNumber = 0;
    size_t start = 0;
    // With <= the text after the last newline is read too, even when empty; an empty line is
    // harmless. A found error ends the loop before the next line, so handlers may leave a
    // half-read declaration behind.
    while (start <= text.size() && result_.error.empty()) {
      const size_t end = std::min(text.find('\n', start), text.size());
      ++lineNumber;
      std::string_view line = text.substr(start, end - start);
      // The cut comes before the split, so '#' starts a comment anywhere in a line. A carriage
      // return before the newline counts as white space and vanishes in SplitWords.
      if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      ParseLine(SplitWords(line), lineNumber);
      start = end + 1;
    }
    // A missing 'end' is reported at the line that opened the declaration, since the end of the
    // text would not tell which one it was.
    if (result_.error.empty() && open_ != nullptr) Fail(open_->line, "'" + open_->name + "' has no 'end'");
    if (result_.error.empty() && openClass_ != nullptr)
      Fail(openClass_->line, "'" + openClass_->name + "' has no 'end'");
    return std::move(result_);
  }

 private:
  // Keeps the first message only, so a handler may go on after a failure without hiding its cause.
  // It returns void so that void handlers can write 'return Fail(...)'.
  void Fail(int line, const std::string& message) {
    if (result_.error.empty()) result_.error = result_.file.name + ".ddl:" + std::to_string(line) + ": " + message;
  }

  void ParseLine(const std::vector<std::string>& words, int line) {
    if (words.empty()) return;
    const std::string& keyword = words[0];
    // While a type is open its lines are fields. An opening keyword here means a forgotten 'end':
    // without this test "record B" would be read as a field B of an unknown type 'record'.
    if (open_ != nullptr) {
      if (keyword == "end" && words.size() == 1) return CloseType(line);
      if (keyword == "record" || keyword == "dataset" || keyword == "doclass")
      return Fail(line, "'" + open_->name + "' has no 'end'");
      return ParseField(words, line);
    }
    // 'dataset' is a member line inside a class, unlike at the top level, so this state has to be
    // tested before the keywords below.
    if (openClass_ != nullptr) {
      if (keyword == "end" && words.size() == 1) return CloseClass(line);
      return ParseClassLine(words, line);
    }
    if (keyword == "uses") return ParseUses(words, line);
    if (keyword == "gamefolder") return ParseGameFolder(words, line);
    if (keyword == "record") return OpenType(DdlKind::kRecord, words, line);
    if (keyword == "dataset") return OpenType(DdlKind::kDataSet, words, line);
    if (keyword == "doclass") return OpenClass(words, line);
    if (keyword == "type") return DeclareType(words, line);
    if (keyword == "instance") return ParseInstance(words, line);
    Fail(line, "expected 'uses', 'record', 'dataset', 'doclass', 'type' or 'instance', found '" + keyword + "'");
  }

  // --- Classes ---

  void OpenClass(const std::vector<std::string>& words, int line) {
    // The colon must be a word of its own: "doclass K : RootDO" passes, while "K: RootDO" splits
    // into "K:" and "RootDO" and is refused.
    if (words.size() < 4 || words[2] != ":" || !IsIdentifier(words[1]) || !IsIdentifier(words[3]))
      return Fail(line, "a class is 'doclass NAME : BASE [properties]'");
    if (FindAnyType(words[1])) return Fail(line, "'" + words[1] + "' is declared twice");
    const std::string& base = words[3];
    if (base != DdlClass::kKitRoot) {
      // The new class is not in the list yet, so it cannot name itself, and a base further down is
      // unknown. Classes therefore stand after their bases.
      if (FindClass(result_.file, known_, base) == nullptr) return Fail(line, "unknown base class '" + base + "'");
    }
    DdlClass type;
    type.name = words[1];
    type.base = base;
    type.line = line;
    for (size_t i = 4; i < words.size(); ++i) {
      if (!Contains(kClassProperties, words[i]))
        return Fail(line, "unknown property '" + words[i] + "' of doclass '" + words[1] + "'");
      if (type.HasProperty(words[i])) return Fail(line, "property '" + words[i] + "' given twice");
      type.properties.push_back(words[i]);
    }
    result_.file.classes.push_back(std::move(type));
    // The pointer into the vector holds because no other class is added before CloseClass clears
    // it. Adding one while a class is open could move the elements.
    openClass_ = &result_.file.classes.back();
  }

  void CloseClass(int) { openClass_ = nullptr; }

  void ParseClassLine(const std::vector<std::string>& words, int line) {
    const std::string& keyword = words[0];
    if (keyword == "dataset") return ParseMember(words, line);
    if (keyword == "rmc" || keyword == "action") return ParseMethod(keyword == "rmc", words, line);
    Fail(line, "expected 'dataset', 'rmc', 'action' or 'end' in doclass '" + openClass_->name + "', found '" + keyword +
                   "'");
  }

  void ParseMember(const std::vector<std::string>& words, int line) {
    if (words.size() != 3 || !IsIdentifier(words[2])) return Fail(line, "a dataset member is 'dataset TYPE NAME'");
    const DdlType* dataset = FindDataSet(result_.file, known_, words[1]);
    if (dataset == nullptr) return Fail(line, "unknown dataset '" + words[1] + "'");
    // Compares with this class's own members only; those of its base are not looked at.
    for (const DdlMember& other : openClass_->datasets)
      if (other.name == words[2]) return Fail(line, "member '" + words[2] + "' is declared twice");
    openClass_->datasets.push_back({words[1], words[2], line});
  }

  /// rmc RMC_Name(TYPE name, ...) [-> TYPE]  or  action Name(TYPE name, ...)
  void ParseMethod(bool remote, const std::vector<std::string>& words, int line) {
    // Rejoins the words with single spaces, since the split at white space may have cut anywhere
    // in the signature. "rmc RMC_Hit(int32 a, float b[3]) -> bool nostub" gives the name RMC_Hit,
    // parameters a of length 0 and b of length 3, the result type bool, and no stub.
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
    const size_t open = text.find('(');
    const size_t close = text.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
      return Fail(line, "a method is 'NAME(TYPE name, ...)'");
    DdlMethod method;
    method.line = line;
    method.name = text.substr(0, open);
    while (!method.name.empty() && method.name.back() == ' ') method.name.pop_back();
    if (!IsIdentifier(method.name)) return Fail(line, "'" + method.name + "' is not a method name");
    // The prefix is required of remote methods and barred from actions, so one name cannot be
    // both. That is why the duplicate check below needs to search only the list of the method's
    // own kind.
    const bool prefixed = method.name.rfind(kRemoteMethodPrefix, 0) == 0;
    if (remote && !prefixed) return Fail(line, "a remote method's name begins with 'RMC_'");
    if (!remote && prefixed) return Fail(line, "an action's name has no 'RMC_'");
    for (const DdlMethod& other : remote ? openClass_->rmcs : openClass_->actions)
      if (other.name == method.name) return Fail(line, "method '" + method.name + "' is declared twice");
    std::string rest = text.substr(close + 1);
    const std::vector<std::string> after = SplitWords(rest);
    for (size_t i = 0; i < after.size(); ++i) {
      if (!remote) return Fail(line, "after the parameters only '-> TYPE', 'nostub' and 'withcall' of a remote method");
      if (after[i] == "nostub") {
        method.stub = false;
      } else if (after[i] == "withcall") {
        method.passesCall = true;
      } else if (after[i] == "->" && i + 1 < after.size() && method.returnType.empty()) {
        const std::string& result = after[++i];
        if (!IsValueType(result) || IsContainerType(result) || IsCountedType(result))
          return Fail(line, "unknown result type '" + result + "'");
        method.returnType = result;
      } else {
        return Fail(line, "after the parameters only '-> TYPE', 'nostub' and 'withcall' of a remote method");
      }
    }
    std::string parameters = text.substr(open + 1, close - open - 1);
    // Commas become newlines so that getline yields one parameter at a time. The list cannot hold
    // a newline already, as the text comes from a single line.
    std::replace(parameters.begin(), parameters.end(), ',', '\n');
    std::istringstream list(parameters);
    for (std::string entry; std::getline(list, entry, '\n');) {
      const std::vector<std::string> parts = SplitWords(entry);
      // Lets "( )" through as an empty list. A blank entry next to real parameters, as in "(int32
      // a, , int32 b)", is still refused below. For "()" the loop does not run at all.
      if (parts.empty() && method.parameters.empty() && SplitWords(parameters).empty()) break;
      if (parts.size() != 2) return Fail(line, "a parameter is 'TYPE name' or 'TYPE name[LENGTH]'");
      std::string name = parts[1];
      uint32_t length = 0;
      // SplitArrayLength has already recorded its message, so nothing is added here.
      if (!SplitArrayLength(name, length, line)) return;
      if (!IsIdentifier(name)) return Fail(line, "a parameter is 'TYPE name' or 'TYPE name[LENGTH]'");
      if (!IsValueType(parts[0]) && !IsCountedType(parts[0]))
        return Fail(line, "unknown type '" + parts[0] + "'");
      if (length != 0 && (!IsScalarType(parts[0]) || parts[0] == "string"))
        return Fail(line, "an array parameter holds a fixed-size scalar type");
      for (const DdlField& other : method.parameters)
        if (other.name == name) return Fail(line, "parameter '" + name + "' is declared twice");
      method.parameters.push_back({parts[0], name, length, line});
    }
    (remote ? openClass_->rmcs : openClass_->actions).push_back(std::move(method));
  }

  /// A scalar, a container or a record the file sees.
  bool IsValueType(const std::string& type) const {
    // Types declared with 'type' are not accepted as values: they pass only as the element of a
    // container, through IsElementType.
    if (IsContainerType(type)) return IsElementType(ContainerElement(type));
    return IsScalarType(type) || FindRecord(result_.file, known_, type) != nullptr;
  }

  /// A plain element type, or a record the file sees that a message can be checked for.
  bool IsElementType(const std::string& element) const {
    // A declared type passes by name, as the generator knows no fields of it to check. A record
    // must pass the field check and must not be the one still open, which keeps a record from
    // holding a container of itself.
    if (IsPlainElement(element) || IsDeclaredType(result_.file, known_, element)) return true;
    const DdlType* record = FindRecord(result_.file, known_, element);
    return record != nullptr && record != open_ && IsCheckableElement(*record);
  }

  /// No string and no queue among the fields, those of its record fields included: a message
  /// can be checked to hold each element before any is applied (a change-tracked container
  /// among them is checked as it would be read).
  bool IsCheckableElement(const DdlType& record) const {
    return std::all_of(record.fields.begin(), record.fields.end(), [&](const DdlField& field) {
      if (IsScalarType(field.type)) return field.type != "string";
      // The element needs no second look: ParseField checked it when the field was read.
      if (IsContainerType(field.type)) return true;
      if (IsCountedType(field.type)) return false;
      // Searches every known file rather than the used ones. If this file uses B and B uses A, a
      // record of B may have a field of a record of A, which FindRecord would not see from here.
      const DdlType* inner = FindAnyRecord(field.type);
      return inner != nullptr && IsCheckableElement(*inner);
    });
  }

  /// A record of any file read so far, this one's first.
  const DdlType* FindAnyRecord(const std::string& name) const {
    if (const DdlType* own = FindTypeIn(result_.file, DdlKind::kRecord, name)) return own;
    for (const DdlFile& other : known_)
      if (const DdlType* found = FindTypeIn(other, DdlKind::kRecord, name)) return found;
    return nullptr;
  }

  const DdlClass* FindOwnClass(const std::string& name) const {
    for (const DdlClass& type : result_.file.classes)
      if (type.name == name) return &type;
    return nullptr;
  }

  /// `type NAME`: the game supplies the class, its writer and reader (NAME.h in the file's game folder).
  void DeclareType(const std::vector<std::string>& words, int line) {
    if (words.size() != 2 || !IsIdentifier(words[1])) return Fail(line, "'type' takes one name");
    // Types, classes and declared types share one set of names within a file.
    if (FindAnyType(words[1])) return Fail(line, "'" + words[1] + "' is declared twice");
    result_.file.declaredTypes.push_back(words[1]);
  }

  /// `instance CONTAINER<ELEMENT>`: a container type the definitions use, listed so that the
  /// file that sees them all checks each still names a type that exists.
  void ParseInstance(const std::vector<std::string>& words, int line) {
    if (words.size() != 2) return Fail(line, "'instance' takes one container type");
    const std::string& type = words[1];
    // A container's element may be a record or a declared type, so it is looked up. A queue takes
    // only elements from a fixed list, which IsQueueType tests by itself.
    if (IsContainerType(type) ? !IsElementType(ContainerElement(type)) : !IsQueueType(type))
      return Fail(line, "'" + type + "' names no container of a type the file sees");
    result_.file.instances.push_back(type);
  }

  void ParseUses(const std::vector<std::string>& words, int line) {
    if (words.size() != 2) return Fail(line, "'uses' takes one file name");
    // Only files parsed earlier in the run are known, so the order of the command line decides
    // what can be used.
    const bool found = std::any_of(known_.begin(), known_.end(), [&](const DdlFile& f) { return f.name == words[1]; });
    if (!found) return Fail(line, "unknown file '" + words[1] + "'");
    result_.file.uses.push_back(words[1]);
  }

  /// `gamefolder FOLDER`: where the game's classes of the file are, as an include path begins.
  void ParseGameFolder(const std::vector<std::string>& words, int line) {
    if (words.size() != 2 || !IsFolderPath(words[1]))
      return Fail(line, "'gamefolder' takes one folder of names joined by '/', such as game/net/objects");
    if (!result_.file.gameFolder.empty()) return Fail(line, "'gamefolder' given twice");
    result_.file.gameFolder = words[1];
  }

  void OpenType(DdlKind kind, const std::vector<std::string>& words, int line) {
    if (words.size() < 2 || !IsIdentifier(words[1])) return Fail(line, "'" + words[0] + "' needs a name");
    // Only this file's names count. The same name in a used file is allowed, and lookups from here
    // then find this file's one first.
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
    // Valid until CloseType, since no type is added while one is open.
    open_ = &result_.file.types.back();
  }

  void CloseType(int line) {
    // No return after a failure: Fail keeps the first message, and the pointer is still cleared at
    // the end.
    if (open_->fields.empty()) Fail(line, "'" + open_->name + "' has no fields");
    if (open_->HasProperty("extrapolation_filter")) {
      // Every field takes one channel, so four fields fit and a fifth is refused. Arrays are
      // refused below because one field would then need several channels.
      if (open_->fields.size() > kMaxChannels)
        Fail(line, "an extrapolated dataset has at most " + std::to_string(kMaxChannels) + " fields");
      for (const DdlField& field : open_->fields)
        if (!Contains(kChannelTypes, field.type) || field.arrayLength != 0)
          Fail(field.line, "a field of an extrapolated dataset is a float, an int16 or an int8");
    }
    open_ = nullptr;
  }

  /// "name[LENGTH]" becomes "name" and the length (0 without brackets); false, failed, for a
  /// malformed or out-of-range length.
  bool SplitArrayLength(std::string& name, uint32_t& length, int line) {
    length = 0;
    const size_t bracket = name.find('[');
    if (bracket == std::string::npos) return true;
    if (name.back() != ']') {
      Fail(line, "malformed array length in '" + name + "'");
      return false;
    }
    // For "pos[3]" the bracket is at 3 and the size is 6, so one character from index 4 is taken:
    // "3". The text between the brackets may be empty, which from_chars reports as an error.
    const std::string digits = name.substr(bracket + 1, name.size() - bracket - 2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    // Comparing the end pointer refuses trailing characters, as in "4x", which from_chars would
    // otherwise read as 4. Zero is refused because an arrayLength of 0 marks a field that is not
    // an array.
    if (error != std::errc() || end != digits.data() + digits.size() || length == 0 || length > kMaxArrayLength) {
      Fail(line, "array length of '" + name + "' must be 1 to " + std::to_string(kMaxArrayLength));
      return false;
    }
    name.resize(bracket);
    return true;
  }

  void ParseField(const std::vector<std::string>& words, int line) {
    if (words.size() != 2) return Fail(line, "a field is a type and a name");
    DdlField field;
    field.type = words[0];
    field.line = line;
    std::string name = words[1];
    if (!SplitArrayLength(name, field.arrayLength, line)) return;
    if (!IsIdentifier(name)) return Fail(line, "'" + name + "' is not a field name");
    for (const DdlField& other : open_->fields)
      if (other.name == name) return Fail(line, "field '" + name + "' is declared twice");
    // Containers are tested before scalars and records because they follow rules of their own: the
    // element has to exist and no length may be given.
    if (IsContainerType(field.type) || IsCountedType(field.type)) {
      if (IsContainerType(field.type) && !IsElementType(ContainerElement(field.type)))
        return Fail(line, "unknown type '" + field.type + "'");
      if (field.arrayLength != 0) return Fail(line, "a container cannot be an array");
    } else if (!IsScalarType(field.type)) {
      const DdlType* record = FindRecord(result_.file, known_, field.type);
      // A dataset's name is not found here, as FindRecord looks at records only. The open record
      // is already in the list, so it has to be excluded by hand; a value cannot contain itself.
      if (record == nullptr || record == open_) return Fail(line, "unknown type '" + field.type + "'");
    }
    field.name = name;
    open_->fields.push_back(std::move(field));
  }

  bool FindAnyType(const std::string& name) const {
    return std::any_of(result_.file.types.begin(), result_.file.types.end(),
                       [&](const DdlType& t) { return t.name == name; }) ||
           FindOwnClass(name) != nullptr || result_.file.DeclaresType(name);
  }

  // Held by reference: the vector has to outlive the parser and must not change during Run.
  const std::vector<DdlFile>& known_;
  DdlParseResult result_;
  DdlType* open_ = nullptr;        // the record or dataset whose fields are being read
  DdlClass* openClass_ = nullptr;  // the class whose members are being read
};


// Runs 'find' on the file itself, then on the files it uses in the order of its 'uses' lines, and
// returns the first hit or null. The search goes one level deep: what a used file uses in turn is
// not seen. T cannot be deduced from the arguments, so callers name it.
template <typename T, typename Find>
const T* FindSeen(const DdlFile& file, const std::vector<DdlFile>& known, Find find) {
  if (const T* own = find(file)) return own;
  for (const std::string& used : file.uses)
    for (const DdlFile& other : known)
      if (other.name == used)
        if (const T* found = find(other)) return found;
  return nullptr;
}

}  // namespace

bool DdlType::HasProperty(const std::string& property) const {
  return std::find(properties.begin(), properties.end(), property) != properties.end();
}

bool DdlClass::HasProperty(const std::string& property) const {
  return std::find(properties.begin(), properties.end(), property) != properties.end();
}

bool IsScalarType(std::string_view type) { return Contains(kScalarTypes, type); }

bool IsContainerType(std::string_view type) {
  const size_t open = type.find('<');
  // back() is fine on this path, as a string in which '<' was found is not empty.
  if (open == std::string_view::npos || type.back() != '>') return false;
  // Tests the form, not whether the element exists: "membervector<Foo>" is a container type even
  // when Foo is unknown. A nested container fails, since its element holds '<' and is no
  // identifier.
  return Contains(kContainerTemplates, type.substr(0, open)) && IsIdentifier(ContainerElement(type));
}

bool IsPlainElement(std::string_view element) { return Contains(kContainerElements, element); }

bool IsQueueType(std::string_view type) {
  const size_t open = type.find('<');
  if (open == std::string_view::npos || type.back() != '>') return false;
  return Contains(kQueueTemplates, type.substr(0, open)) && Contains(kQueueElements, ContainerElement(type));
}

// For "qlist<int8>" the bracket is at 5 and the size is 11, so four characters from index 6 give
// "int8". The last character is dropped without a look, so callers test for '>' themselves.
std::string ContainerElement(std::string_view type) {
  const size_t open = type.find('<');
  // Without this test "qlist<" would make the length below wrap around, as 6 - 5 - 2 is negative.
  if (open == std::string_view::npos || type.size() < open + 2) return "";
  return std::string(type.substr(open + 1, type.size() - open - 2));
}

DdlParseResult ParseDdl(std::string_view text, const std::string& fileName, const std::vector<DdlFile>& known) {
  return Parser(fileName, known).Run(text);
}

const DdlType* FindRecord(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name) {
  return FindSeen<DdlType>(file, known, [&](const DdlFile& f) { return FindTypeIn(f, DdlKind::kRecord, name); });
}

const DdlType* FindDataSet(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name) {
  return FindSeen<DdlType>(file, known, [&](const DdlFile& f) { return FindTypeIn(f, DdlKind::kDataSet, name); });
}

bool DdlFile::DeclaresType(const std::string& name) const {
  return std::find(declaredTypes.begin(), declaredTypes.end(), name) != declaredTypes.end();
}

bool IsDeclaredType(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name) {
  // The file pointer serves only as a sign that the name was found.
  return FindSeen<DdlFile>(file, known, [&](const DdlFile& f) { return f.DeclaresType(name) ? &f : nullptr; }) !=
         nullptr;
}

const DdlClass* FindClass(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name) {
  return FindSeen<DdlClass>(file, known, [&](const DdlFile& f) -> const DdlClass* {
    for (const DdlClass& type : f.classes)
      if (type.name == name) return &type;
    return nullptr;
  });
}

// Searches types, classes and declared types under one name and gives the file that has it, with
// the file itself ahead of the used ones. Null when none of them declares the name.
const DdlFile* FindDeclaringFile(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name) {
  return FindSeen<DdlFile>(file, known, [&](const DdlFile& f) -> const DdlFile* {
    const auto named = [&](const auto& declaration) { return declaration.name == name; };
    const bool declares = std::any_of(f.types.begin(), f.types.end(), named) ||
                          std::any_of(f.classes.begin(), f.classes.end(), named) || f.DeclaresType(name);
    return declares ? &f : nullptr;
  });
}

// Picks the name in a fixed order: the first type without 'concrete', then the first declared
// type, then the first class. An empty result means the file needs nothing from the game, and
// GenerateDdlSources then accepts it without a 'gamefolder'.
std::string FirstGameClass(const DdlFile& file) {
  for (const DdlType& type : file.types)
    if (!type.HasProperty("concrete")) return type.name;
  if (!file.declaredTypes.empty()) return file.declaredTypes.front();
  return file.classes.empty() ? "" : file.classes.front().name;
}

// Collects classes through the whole chain of uses, unlike FindSeen. Used files come first and a
// file's own classes last in declaration order, so a base stands ahead of the classes over it: if
// C uses B and B uses A, the order is A, B, C.
std::vector<const DdlClass*> SeenClasses(const DdlFile& file, const std::vector<DdlFile>& known) {
  std::vector<const DdlClass*> seen;
  auto add = [&](const DdlClass& type) {
    // Compares addresses, not names, so a file reached by two paths adds its classes once, while
    // equal names from different files both stay.
    if (std::find(seen.begin(), seen.end(), &type) == seen.end()) seen.push_back(&type);
  };
  for (const std::string& used : file.uses)
    for (const DdlFile& other : known)
      if (other.name == used && other.name != file.name)
        for (const DdlClass* type : SeenClasses(other, known)) add(*type);
  for (const DdlClass& type : file.classes) add(type);
  return seen;
}

}  // namespace vallorn::ddlgen
