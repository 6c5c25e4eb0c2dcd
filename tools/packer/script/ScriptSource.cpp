/*
 * Reads script assembly text in one pass and fills a ScriptFileSource. ParseScriptSource walks the
 * lines, Split cuts each into tokens and initial-value text, and SourceParser stores the result in
 * whichever type, struct or method is open. Types go through ParseType and initial values through
 * InitReader, both recursive for nested forms. Labels and the names of structs and methods are
 * kept as text, not looked up. A helper that fails throws ParseError, which ParseScriptSource
 * turns into false and a message with the line number.
 */
#include "tools/packer/script/ScriptSource.h"

#include "tools/packer/script/ScriptOpcodes.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace packer {
namespace {

struct ParseError {
  std::string message;
};

[[noreturn]] void ThrowParseError(const std::string& message) { throw ParseError{message}; }

// One line cut into its statement tokens and the initial-value text after " = ".
struct Line {
  std::vector<std::string> tokens;
  // Runs parallel to tokens, so quoted[i] tells whether tokens[i] was written in quotes; Split
  // must add to both together.
  std::vector<bool> quoted;
  std::string init;
  bool hasInit = false;
};

// For "member int[4] speed 0x10 = 5 # start" the tokens are member, int[4], speed and 0x10, and
// init is " 5 " with its blanks. The first "=" outside quotes ends the tokens, with or without
// blanks around it.
Line Split(const std::string& text) {
  Line line;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '#') break;
    if (isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '=') {
      line.hasInit = true;
      line.init = text.substr(i + 1);
      break;
    }
    if (c == '"') {
      std::string token;
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) {
          ++i;
          // Only \n is translated; a backslash before another character yields that character, so
          // a path in quotes needs each backslash doubled.
          token += text[i] == 'n' ? '\n' : text[i];
        } else {
          token += text[i];
        }
        ++i;
      }
      if (i >= text.size()) ThrowParseError("text without its closing quote");
      ++i;
      line.tokens.push_back(token);
      line.quoted.push_back(true);
      continue;
    }
    size_t end = i;
    while (end < text.size() && !isspace(static_cast<unsigned char>(text[end])) && text[end] != '#' && text[end] != '=')
      ++end;
    line.tokens.push_back(text.substr(i, end - i));
    line.quoted.push_back(false);
    i = end;
  }
  // An initial value's own comment is cut too (texts keep their '#').
  if (line.hasInit) {
    bool inText = false;
    for (size_t at = 0; at < line.init.size(); ++at) {
      if (line.init[at] == '"') inText = !inText;
      if (!inText && line.init[at] == '#') {
        line.init.resize(at);
        break;
      }
    }
  }
  return line;
}

// Base 0 lets strtoll take decimal, 0x hexadecimal and octal with a leading 0, so "010" is 8. The
// range spans signed and unsigned 32-bit values, letting both -1 and 0xFFFFFFFF through. A number
// too long for 64 bits is clamped by strtoll and still fails the range test.
int64_t Number(const std::string& token) {
  if (token.empty()) ThrowParseError("number expected");
  char* end = nullptr;
  const long long value = strtoll(token.c_str(), &end, 0);
  if (*end != '\0') ThrowParseError("not a number: " + token);
  if (value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) ThrowParseError("number out of range: " + token);
  return value;
}

// Negative numbers wrap to their two's complement form: -2 becomes 0xFFFFFFFE.
uint32_t Word(const std::string& token) { return static_cast<uint32_t>(Number(token)); }

struct NamedKind {
  const char* name;
  uint32_t kind;
};
// A record word naming design data by id: "data@ID".
constexpr const char* kDataPrefix = "data@";

// The numbers left out, 6 to 8 and 10 to 13, are set by ParseType itself, for kinds that carry an
// element, an id or a name.
constexpr NamedKind kSimpleKinds[] = {{"void", 0},   {"bool", 1}, {"int", 2},     {"float", 3},    {"string", 4},
                                      {"byte", 5},   {"elem", 9}, {"word14", 14}, {"word15", 15}};

ScriptTypeSpec ParseType(const std::string& text);

// "NAME@ID:SYMBOL" tails of native values and objects.
void ParseTypeTarget(const std::string& rest, ScriptTypeSpec* type) {
  // With nothing after "native" or "object" typeId stays -1; "@12" sets it to 12, and "@12:Door"
  // also sets the symbol to "Door".
  if (rest.empty()) return;
  if (rest[0] != '@') ThrowParseError("bad type: " + rest);
  const size_t colon = rest.find(':');
  type->typeId = Number(rest.substr(1, colon == std::string::npos ? std::string::npos : colon - 1));
  if (colon != std::string::npos) type->symbol = rest.substr(colon + 1);
}

// Peels suffixes off from the right, then matches what is left. "int[4]&^8" first gives up the 8,
// then the "&" as flag bit 1, leaving "int[4]": flags 9, kind 6, count 4 and an int element. The
// "&" must therefore stand before the "^".
ScriptTypeSpec ParseType(const std::string& input) {
  std::string text = input;
  ScriptTypeSpec type;
  uint32_t extraFlags = 0;
  // A caret with a ">" after it belongs to an element type, as in "array<int^2>", and is left for
  // the recursive call.
  if (const size_t caret = text.rfind('^'); caret != std::string::npos && text.find('>', caret) == std::string::npos) {
    extraFlags = Word(text.substr(caret + 1));
    text.resize(caret);
  }
  if (!text.empty() && text.back() == '&') {
    extraFlags |= 1;
    text.pop_back();
  }
  if (!text.empty() && text.back() == ']') {
    // The last bracket pair is the outer array: "int[2][3]" becomes 3 elements, each an int[2].
    // Since this case comes before the named containers, "array<int>[2]" is a fixed array of two
    // arrays.
    const size_t open = text.rfind('[');
    if (open == std::string::npos) ThrowParseError("bad type: " + input);
    type.kind = 6;
    type.count = Word(text.substr(open + 1, text.size() - open - 2));
    if (type.count > 255) ThrowParseError("a fixed array holds at most 255 elements");
    type.element = std::make_shared<ScriptTypeSpec>(ParseType(text.substr(0, open)));
  } else if (text.rfind("array<", 0) == 0 || text.rfind("map<", 0) == 0) {
    const size_t open = text.find('<');
    if (text.back() != '>') ThrowParseError("bad type: " + input);
    type.kind = text[0] == 'a' ? 7 : 8;
    const std::string inner = text.substr(open + 1, text.size() - open - 2);
    if (!inner.empty()) type.element = std::make_shared<ScriptTypeSpec>(ParseType(inner));
  } else if (text.rfind("native", 0) == 0) {
    type.kind = 10;
    ParseTypeTarget(text.substr(6), &type);
  } else if (text.rfind("object", 0) == 0) {
    type.kind = 11;
    ParseTypeTarget(text.substr(6), &type);
  } else if (text.rfind("structref:", 0) == 0) {
    type.kind = 13;
    type.structName = text.substr(10);
    type.symbol = type.structName;
  } else if (text.rfind("struct:", 0) == 0) {
    type.kind = 12;
    type.structName = text.substr(7);
    type.symbol = type.structName;
  } else {
    bool found = false;
    for (const NamedKind& simple : kSimpleKinds) {
      if (text == simple.name) {
        type.kind = simple.kind;
        found = true;
      }
    }
    if (!found) ThrowParseError("unknown type: " + input);
  }
  type.flags |= extraFlags;
  return type;
}

// Initial values: a small recursive reader over the text after " = ".
class InitReader {
 public:
  explicit InitReader(const std::string& text) : text_(text) {}

  ScriptInit ReadAll() {
    ScriptInit init = Read();
    Skip();
    if (at_ != text_.size()) ThrowParseError("unexpected text after the initial value: " + text_.substr(at_));
    return init;
  }

 private:
  void Skip() {
    while (at_ < text_.size() && isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(char c) {
    Skip();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string Text() {
    std::string text;
    ++at_;
    while (at_ < text_.size() && text_[at_] != '"') {
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
      text += text_[at_++];
    }
    if (at_ >= text_.size()) ThrowParseError("text without its closing quote");
    ++at_;
    return text;
  }
  std::string Atom() {
    Skip();
    const size_t start = at_;
    while (at_ < text_.size() && (isalnum(static_cast<unsigned char>(text_[at_])) || strchr("_.-+@", text_[at_]) != nullptr))
      ++at_;
    if (start == at_) ThrowParseError("initial value expected");
    return text_.substr(start, at_ - start);
  }

  ScriptInit Read() {
    Skip();
    ScriptInit init;
    if (at_ < text_.size() && text_[at_] == '"') {
      init.form = ScriptInit::Form::kText;
      init.text = Text();
      return init;
    }
    if (Take('{')) {
      init.form = ScriptInit::Form::kPairs;
      if (Take('}')) return init;
      do {
        ScriptInit::Pair pair;
        Skip();
        if (at_ < text_.size() && text_[at_] == '"') {
          pair.key = Text();
          // Keeps the text key "0" apart from the index 0, since both are stored as the same
          // string.
          pair.keyIsText = true;
        } else {
          pair.key = Atom();
        }
        if (!Take(':')) ThrowParseError("':' expected after a key");
        pair.value = std::make_shared<ScriptInit>(Read());
        init.pairs.push_back(std::move(pair));
      } while (Take(','));
      if (!Take('}')) ThrowParseError("'}' expected");
      return init;
    }
    const std::string atom = Atom();
    if (atom == "record") {
      init.form = ScriptInit::Form::kRecord;
      if (!Take('(')) ThrowParseError("'(' expected after record");
      if (!Take(')')) {
        do {
          const std::string word = Atom();
          const bool data = word.rfind(kDataPrefix, 0) == 0;
          // The index is taken before the word is added: record(1, data@0x20) gives words 1 and
          // 32, and dataWords holds 1.
          if (data) init.dataWords.push_back(static_cast<uint32_t>(init.words.size()));
          init.words.push_back(Word(data ? word.substr(strlen(kDataPrefix)) : word));
        } while (Take(','));
        if (!Take(')')) ThrowParseError("')' expected");
      }
      return init;
    }
    init.form = ScriptInit::Form::kWord;
    if (atom.rfind("new@", 0) == 0) {
      init.form = ScriptInit::Form::kNewObject;
      init.word = Word(atom.substr(4));
    } else if (atom == "true" || atom == "false") {
      init.word = atom == "true" ? 1 : 0;
    } else if (atom.find_first_of(".eE") != std::string::npos && atom.rfind("0x", 0) != 0) {
      // A point or an exponent makes a float. Atoms starting with 0x are kept out because E is
      // also a hexadecimal digit, as in 0x1E. "1.0" is stored as its bits, 0x3F800000, while "1"
      // has no point and stays the whole number 1.
      char* end = nullptr;
      const float value = strtof(atom.c_str(), &end);
      if (*end != '\0') ThrowParseError("not a number: " + atom);
      memcpy(&init.word, &value, sizeof value);
    } else {
      init.word = Word(atom);
    }
    return init;
  }

  const std::string& text_;
  size_t at_ = 0;
};

// A state machine: type_, struct_ and method_ say which block is open, and Statement hands the
// line to that block's reader. A struct and a method are never open together, because only
// TypeStatement opens them and it is not reached while either is open.
class SourceParser {
 public:
  explicit SourceParser(ScriptFileSource* source) : types_(&source->types), dependencies_(&source->dependencies) {}

  void Statement(const Line& line, uint32_t number) {
    const std::vector<std::string>& t = line.tokens;
    if (t.empty()) return;
    const std::string& word = t[0];
    // Checked before the open block is consulted, so a forgotten "end" is reported at the next
    // type, even from within a struct or method.
    if (word == "type") {
      Need(t, 3);
      if (type_ != nullptr) ThrowParseError("type inside a type (missing 'end')");
      type_ = &types_->emplace_back();
      type_->name = t[1];
      type_->nameSymbol = t[1];
      type_->sectionId = Word(t[2]);
      type_->line = number;
      return;
    }
    if (word == "dependency" && type_ == nullptr) {
      if (t.size() != 2) ThrowParseError("expected dependency NAME");
      dependencies_->push_back(t[1]);
      return;
    }
    if (type_ == nullptr) ThrowParseError("'" + word + "' outside a type");
    if (struct_ != nullptr) return StructStatement(line, number);
    if (method_ != nullptr) return MethodStatement(line, number);
    TypeStatement(line, number);
  }

  // type_ stays set while a struct or method is open, so this one test catches those too.
  void Finish() {
    if (type_ != nullptr) ThrowParseError("type without 'end'");
  }

 private:
  // count includes the statement word itself, so Need(t, 3) asks for two arguments.
  static void Need(const std::vector<std::string>& t, size_t count) {
    if (t.size() < count) ThrowParseError("'" + t[0] + "' needs " + std::to_string(count - 1) + " arguments");
  }

  // Shared by members, fields, arguments and locals, which differ only in the first word. Without
  // "=" the init keeps the form kNone, which sets it apart from a written 0.
  static ScriptMemberSource Member(const Line& line, uint32_t number) {
    Need(line.tokens, 4);
    ScriptMemberSource member;
    member.type = ParseType(line.tokens[1]);
    member.name = line.tokens[2];
    member.offset = Word(line.tokens[3]);
    if (line.hasInit) member.init = InitReader(line.init).ReadAll();
    member.line = number;
    return member;
  }

  void TypeStatement(const Line& line, uint32_t number) {
    const std::vector<std::string>& t = line.tokens;
    const std::string& word = t[0];
    if (word == "end") {
      type_ = nullptr;
    } else if (word == "package") {
      Need(t, 3);
      type_->packageSymbol = t[1];
      type_->packagePath = t[2];
    } else if (word == "name") {
      Need(t, 2);
      type_->nameSymbol = t[1];
      if (t.size() > 2) type_->secondSymbol = t[2];
    } else if (word == "version") {
      Need(t, 2);
      type_->version = Word(t[1]);
    } else if (word == "flags") {
      Need(t, 2);
      type_->flags = Word(t[1]);
    } else if (word == "nativevalue") {
      // Adds its bit to what is there, whereas "flags" replaces the whole word: "flags 1" followed
      // by "nativevalue" gives 5, the reverse order gives 1.
      type_->flags |= 4;
    } else if (word == "base") {
      Need(t, 2);
      type_->baseId = Word(t[1]);
    } else if (word == "linkorder") {
      Need(t, 2);
      type_->linkOrder = Word(t[1]);
    } else if (word == "membersize") {
      Need(t, 2);
      type_->memberSize = Word(t[1]);
    } else if (word == "word30") {
      Need(t, 2);
      type_->word30 = Word(t[1]);
    } else if (word == "word68") {
      Need(t, 2);
      type_->word68 = Word(t[1]);
    } else if (word == "statecount") {
      Need(t, 2);
      type_->stateCount = Word(t[1]);
    } else if (word == "state") {
      Need(t, 2);
      ScriptStateSource& state = type_->states.emplace_back();
      state.name = t[1];
      size_t at = 2;
      // "entry" is a keyword here, so it cannot serve as the second name. "state Idle Rest entry
      // OnIdle" stores all three names; "state Idle entry OnIdle" leaves second empty.
      if (at < t.size() && t[at] != "entry") state.second = t[at++];
      if (at < t.size()) {
        if (t[at] != "entry" || at + 1 >= t.size()) ThrowParseError("state: 'entry METHOD' expected");
        state.entry = t[at + 1];
      }
    } else if (word == "handler") {
      Need(t, 2);
      type_->handlers.emplace_back(t.begin() + 1, t.end());
    } else if (word == "struct") {
      Need(t, 4);
      if (t[2] != "size") ThrowParseError("struct NAME size N [flags N]");
      struct_ = &type_->structs.emplace_back();
      struct_->name = t[1];
      struct_->size = Word(t[3]);
      if (t.size() >= 6 && t[4] == "flags") struct_->flags = Word(t[5]);
    } else if (word == "member") {
      type_->members.push_back(Member(line, number));
    } else if (word == "attach") {
      Need(t, 3);
      type_->attach.push_back({Word(t[1]), Word(t[2])});
    } else if (word == "method") {
      Need(t, 2);
      method_ = &type_->methods.emplace_back();
      method_->name = t[1];
      method_->line = number;
      // Options may come in any order, and all but native take a number. localsGiven tells a
      // written "locals 0" from no option, as localsSize is 0 in both cases.
      for (size_t at = 2; at < t.size(); ++at) {
        const std::string& option = t[at];
        if (option == "native") {
          method_->native = true;
          continue;
        }
        if (at + 1 >= t.size()) ThrowParseError("method option '" + option + "' needs a value");
        const uint32_t value = Word(t[++at]);
        if (option == "kind") method_->kind = value;
        else if (option == "handler") method_->handler = value;
        else if (option == "locals") method_->localsSize = value, method_->localsGiven = true;
        else if (option == "stack") method_->stackWords = value;
        else if (option == "flags") method_->flags = value;
        else ThrowParseError("unknown method option: " + option);
      }
    } else if (word == "raw") {
      Need(t, 3);
      type_->raw.emplace_back(Word(t[1]), Word(t[2]));
    } else {
      ThrowParseError("unknown statement: " + word);
    }
  }

  void StructStatement(const Line& line, uint32_t number) {
    if (line.tokens[0] == "endstruct") {
      struct_ = nullptr;
    } else if (line.tokens[0] == "field") {
      struct_->fields.push_back(Member(line, number));
    } else {
      ThrowParseError("'field' or 'endstruct' expected in a struct");
    }
  }

  void MethodStatement(const Line& line, uint32_t number) {
    const std::vector<std::string>& t = line.tokens;
    const std::string& word = t[0];
    if (word == "endmethod") {
      method_ = nullptr;
    } else if (word == "arg") {
      method_->arguments.push_back(Member(line, number));
    } else if (word == "local") {
      method_->locals.push_back(Member(line, number));
    } else if (word == "result") {
      Need(t, 2);
      method_->result = ParseType(t[1]);
    } else if (word == "localattach") {
      Need(t, 3);
      method_->localAttach.push_back({Word(t[1]), Word(t[2])});
    } else if (word.back() == ':' && t.size() == 1) {
      // A label holds the index of the instruction that follows it, counted in instructions and
      // not in words, so extra words do not shift it. After three instructions it is 3; at the end
      // of the code it is one past the last.
      method_->labels.emplace_back(word.substr(0, word.size() - 1), static_cast<uint32_t>(method_->code.size()));
    } else {
      method_->code.push_back(Instruction(line, number));
    }
  }

  static ScriptInstruction Instruction(const Line& line, uint32_t number) {
    const std::vector<std::string>& t = line.tokens;
    ScriptInstruction instruction;
    instruction.line = number;
    size_t at = 1;
    const ScriptOpcode* opcode = nullptr;
    if (t[0] == "word") {
      Need(t, 2);
      instruction.raw = true;
      // A raw word keeps all 32 bits and leaves opcode at 0, so raw has to be looked at before
      // opcode.
      instruction.operand = Word(t[1]);
      return instruction;
    }
    if (t[0] == "op") {
      Need(t, 2);
      opcode = ScriptOpcodeOf(Word(t[1]));
      if (opcode == nullptr) ThrowParseError("opcode out of range: " + t[1]);
      at = 2;
    } else {
      opcode = FindScriptOpcode(t[0]);
      if (opcode == nullptr) ThrowParseError("unknown instruction: " + t[0]);
    }
    instruction.opcode = opcode->code;
    if (opcode->operand != OperandKind::kNone) {
      if (at >= t.size()) ThrowParseError(std::string(opcode->name) + " needs an operand");
      // The label stays a name because a forward branch may refer to one not read yet. A number is
      // cut to its low 24 bits, so -2 is stored as 0xFFFFFE.
      if (opcode->operand == OperandKind::kLabel) instruction.label = t[at];
      else instruction.operand = static_cast<uint32_t>(Number(t[at])) & 0xFFFFFF;
      ++at;
    }
    if (opcode->extra != ExtraKind::kNone) {
      if (at >= t.size()) ThrowParseError(std::string(opcode->name) + " needs its extra word");
      instruction.extra = t[at];
      instruction.extraIsText = line.quoted[at];
      ++at;
    }
    if (at != t.size()) ThrowParseError("too many operands for " + std::string(opcode->name));
    return instruction;
  }

  std::vector<ScriptTypeSource>* types_;
  std::vector<std::string>* dependencies_;
  // These point at vector elements, which move when the vector grows. They stay valid because a
  // new type, struct or method is added only after the one before it is closed and its pointer is
  // null again.
  ScriptTypeSource* type_ = nullptr;
  ScriptStructSource* struct_ = nullptr;
  ScriptMethodSource* method_ = nullptr;
};

}  // namespace

// Appends to source without clearing it; after a failure source still holds what was read up to
// the bad line. error is written only on failure.
bool ParseScriptSource(const std::string& text, const std::string& name, ScriptFileSource* source, std::string* error) {
  SourceParser parser(source);
  uint32_t number = 0;
  size_t start = 0;
  try {
    // The "<=" lets the piece after the last line break be read even when empty, so "a\n" counts
    // as two lines. At the end start becomes size + 1, which stops the loop.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Counted before the line is parsed, so the catch below names the failing line, starting at
      // 1; a failure in Finish carries the number of the last line.
      ++number;
      parser.Statement(Split(line), number);
      start = end + 1;
    }
    parser.Finish();
  } catch (const ParseError& failure) {
    *error = name + ":" + std::to_string(number) + ": " + failure.message;
    return false;
  }
  return true;
}

}  // namespace packer
