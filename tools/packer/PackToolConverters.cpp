#include "tools/packer/PackToolConverters.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace packer {
namespace {

// Keys index a table the engine allocates whole: far beyond any real table is a typo.
constexpr uint32_t kMaxLocalsKey = 1u << 20;
// Symbol ids are 16-bit.
constexpr uint32_t kMaxSymbolId = 0xFFFF;

struct SourceKind {
  const char* ending;
  bool (*convert)(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                  std::string* error);
};

bool EndsWith(const std::string& text, const char* ending) {
  const std::string tail(ending);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Walks the lines of a source, numbering them and skipping comments and blank lines.
template <typename Visit>
bool ForEachLine(const std::string& text, const std::string& name, std::string* error, Visit visit) {
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) continue;
    std::string problem;
    if (!visit(line, &problem)) {
      *error = name + ":" + std::to_string(number) + ": " + problem;
      return false;
    }
  }
  return true;
}

bool ParseDecimal(const std::string& text, uint32_t maximum, uint32_t* value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const unsigned long long parsed = strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || parsed > maximum) return false;
  *value = static_cast<uint32_t>(parsed);
  return true;
}

void AppendUtf8(uint32_t codePoint, std::string* out) {
  if (codePoint < 0x80) {
    out->push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out->push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

bool Unescape(const std::string& text, std::string* out, std::string* problem) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return (*problem = "a \\ at the end of the line", false);
    switch (text[i]) {
      case 'n': out->push_back('\n'); break;
      case 't': out->push_back('\t'); break;
      case '\\': out->push_back('\\'); break;
      case 'u': {
        const size_t close = text.find('}', i);
        const std::string digits = close == std::string::npos || i + 1 >= text.size() || text[i + 1] != '{'
                                       ? std::string()
                                       : text.substr(i + 2, close - i - 2);
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
          return (*problem = "expected \\u{HEX}", false);
        const uint32_t codePoint = static_cast<uint32_t>(strtoul(digits.c_str(), nullptr, 16));
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0)
          return (*problem = "\\u{" + digits + "} is no character", false);
        AppendUtf8(codePoint, out);
        i = close;
        break;
      }
      default:
        return (*problem = std::string("unknown escape \\") + text[i], false);
    }
  }
  return true;
}

bool ConvertLocals(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                   std::string* error) {
  LocalsTableSource table;
  if (!ParseLocalsSource(text, name, &table, error)) return false;
  *bytes = WriteLocalsTable(table);
  return true;
}

bool ConvertSymbolIds(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                      std::string* error) {
  std::vector<SymbolIdEntry> entries;
  if (!ParseSymbolIdsSource(text, name, &entries, error)) return false;
  const std::string written = WriteSymbolIds(entries);
  bytes->assign(written.begin(), written.end());
  return true;
}

// A new kind of source plugs in here with its ending and its writer.
constexpr SourceKind kSourceKinds[] = {
    {".locals.txt", &ConvertLocals},
    {".symbols.txt", &ConvertSymbolIds},
};

}  // namespace

bool ParseLocalsSource(const std::string& text, const std::string& name, LocalsTableSource* table,
                       std::string* error) {
  *table = LocalsTableSource{};
  return ForEachLine(text, name, error, [table](const std::string& line, std::string* problem) {
    const size_t colon = line.find(':');
    uint32_t key = 0;
    if (colon == std::string::npos || !ParseDecimal(line.substr(0, colon), kMaxLocalsKey, &key))
      return (*problem = "expected KEY: TEXT with a key of 0 to " + std::to_string(kMaxLocalsKey), false);
    if (key < table->keys.size() && table->keys[key] != -1)
      return (*problem = "key " + std::to_string(key) + " given twice", false);
    std::string raw = line.substr(colon + 1);
    if (!raw.empty() && raw[0] == ' ') raw.erase(0, 1);
    std::string string;
    if (!Unescape(raw, &string, problem)) return false;
    if (key >= table->keys.size()) table->keys.resize(key + 1, -1);
    table->keys[key] = static_cast<int32_t>(table->strings.size());
    table->strings.push_back(std::move(string));
    return true;
  });
}

bool ParseSymbolIdsSource(const std::string& text, const std::string& name, std::vector<SymbolIdEntry>* entries,
                          std::string* error) {
  entries->clear();
  return ForEachLine(text, name, error, [entries](const std::string& line, std::string* problem) {
    std::istringstream tokens(line);
    std::string id;
    std::string symbol;
    std::string extra;
    tokens >> id >> symbol;
    SymbolIdEntry entry{};
    if (symbol.empty() || (tokens >> extra) || !ParseDecimal(id, kMaxSymbolId, &entry.id) ||
        symbol.find(',') != std::string::npos)
      return (*problem = "expected ID NAME (a name without blanks or commas)", false);
    entry.name = symbol;
    entries->push_back(std::move(entry));
    return true;
  });
}

bool ConvertSource(const std::string& name, const std::vector<uint8_t>& source, std::vector<uint8_t>* bytes,
                   std::string* error) {
  for (const SourceKind& kind : kSourceKinds) {
    if (EndsWith(name, kind.ending)) return kind.convert(std::string(source.begin(), source.end()), name, bytes, error);
  }
  *bytes = source;
  return true;
}

}  // namespace packer
