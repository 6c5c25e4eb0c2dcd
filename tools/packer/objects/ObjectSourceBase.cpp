/*
 * Resolves the based-on link of an object source and returns one flat list of statements.
 * ReadObjectStatements starts an empty chain of names; ReadWithChain splits the text, reads the
 * base by calling itself, then lays the source's own statements over the base's list one at a time
 * through MergeStatement. The recursion reaches the root base before anything is merged, so a
 * nearer source wins over a farther one. Each statement keeps its origin and line through the
 * merge, which lets later errors point into the right source.
 */
#include "tools/packer/objects/ObjectSourceBase.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "tools/packer/PackToolConverters.h"

namespace packer {
namespace {

constexpr std::string_view kBasedOn = "based-on";
constexpr std::string_view kObjectFolder = "objects/";
constexpr std::string_view kObjectSourceEnding = ".object.txt";

// Statements that set one value: a second one replaces the first.
constexpr std::array<std::string_view, 13> kSingleKeywords = {
    "id",           "flags",     "type",           "instance-flags", "portal",
    "scale",        "tuning",    "script",         "health",         "trigger-shape",
    "render-model", "goap-keys", "squad-component"};
// Statements whose second word names the one value they set ("npc alliance 3").
constexpr std::array<std::string_view, 3> kNamedSingleKeywords = {"record", "npc", "ai-controller"};
// Names of those statements that are lists all the same.
constexpr std::string_view kScriptValueList = "ai-controller script-value";

template <size_t N>
bool Holds(const std::array<std::string_view, N>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string KeywordOf(const std::string& text) {
  std::istringstream in(text);
  std::string keyword;
  in >> keyword;
  return keyword;
}

// The statement's key when it sets one value; empty for a list statement.
std::string SingleKeyOf(const std::string& text) {
  std::istringstream in(text);
  std::string keyword;
  std::string name;
  in >> keyword >> name;
  if (Holds(kSingleKeywords, keyword)) return keyword;
  // A named keyword without its second word gets no key, so an incomplete "npc" line is carried
  // along as a list statement.
  if (!Holds(kNamedSingleKeywords, keyword) || name.empty()) return {};
  const std::string key = keyword + " " + name;
  return key == kScriptValueList ? std::string() : key;
}

// Puts one statement of a derived source over the merged statements of its base.
void MergeStatement(const ObjectStatement& statement, std::vector<ObjectStatement>* merged) {
  const std::string key = SingleKeyOf(statement.text);
  if (!key.empty()) {
    // Overwriting in place keeps the position, which later statements may depend on. Within a
    // derived source a repeated key meets its own earlier copy here: "scale 2" then "scale 3"
    // leaves "scale 3".
    const auto same = std::find_if(merged->begin(), merged->end(),
                                   [&key](const ObjectStatement& other) { return SingleKeyOf(other.text) == key; });
    if (same != merged->end()) {
      *same = statement;
      return;
    }
  }
  const std::string keyword = KeywordOf(statement.text);
  const auto last = std::find_if(merged->rbegin(), merged->rend(), [&keyword](const ObjectStatement& other) {
    return KeywordOf(other.text) == keyword;
  });
  // base() of a reverse iterator is the position after the element found: in id, bone, bone,
  // state, a new bone finds index 2 and goes in at index 3, before state.
  merged->insert(last == merged->rend() ? merged->end() : last.base(), statement);
}

// The base's name under the source folder, from "based-on FILE"; false with the problem.
bool BaseNameOf(const std::string& text, std::string* baseName, std::string* problem) {
  std::istringstream in(text);
  std::string keyword;
  std::string file;
  std::string extra;
  in >> keyword >> file;
  // Reading a third word must fail, and the name must be longer than its ending, so ".object.txt"
  // alone is refused.
  const bool bare = !file.empty() && !(in >> extra) && file.find_first_of("/\\:") == std::string::npos &&
                    file.size() > kObjectSourceEnding.size() && file.ends_with(kObjectSourceEnding);
  if (!bare) {
    *problem = "expected based-on FILE.object.txt, a source of data/objects named without a path";
    return false;
  }
  *baseName = std::string(kObjectFolder) + file;
  return true;
}

bool ReadText(const std::filesystem::path& path, std::string* text) {
  std::error_code ignored;
  // The error_code overload turns a missing path into false instead of an exception; a folder is
  // refused as well.
  if (!std::filesystem::is_regular_file(path, ignored)) return false;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  *text = contents.str();
  return !in.bad();
}

// chain holds the names of the sources still waiting for their base, outermost first. A failure
// gives up the whole read, so chain and statements are then not to be used.
bool ReadWithChain(const std::string& text, const std::string& name, const std::string& sourceFolder,
                   std::vector<std::string>* chain, std::vector<ObjectStatement>* statements, std::string* error) {
  std::vector<ObjectStatement> own;
  if (!ForEachNumberedSourceLine(text, name, error, [&](const std::string& line, uint32_t number, std::string* problem) {
        if (KeywordOf(line) == kBasedOn && !own.empty()) {
          *problem = "based-on must be the first statement";
          return false;
        }
        own.push_back(ObjectStatement{.text = line, .origin = name, .line = number});
        return true;
      }))
    return false;
  statements->clear();
  if (own.empty() || KeywordOf(own.front().text) != kBasedOn) {
    *statements = std::move(own);
    return true;
  }
  const ObjectStatement& basedOn = own.front();
  const std::string where = name + ":" + std::to_string(basedOn.line) + ": ";
  std::string baseName;
  std::string problem;
  if (!BaseNameOf(basedOn.text, &baseName, &problem)) {
    *error = where + problem;
    return false;
  }
  // The source's own name goes in before the search, so a source based directly on itself is
  // caught as well.
  chain->push_back(name);
  if (std::find(chain->begin(), chain->end(), baseName) != chain->end()) {
    std::string cycle;
    for (const std::string& link : *chain) cycle += link + " -> ";
    *error = where + "based-on cycle: " + cycle + baseName;
    return false;
  }
  std::string baseText;
  if (!ReadText(std::filesystem::path(sourceFolder) / baseName, &baseText)) {
    *error = where + "cannot read the base " + baseName;
    return false;
  }
  if (!ReadWithChain(baseText, baseName, sourceFolder, chain, statements, error)) return false;
  chain->pop_back();
  // Statement 0 is the based-on line, which has done its work and must not reach the object
  // reader.
  for (size_t i = 1; i < own.size(); ++i) MergeStatement(own[i], statements);
  return true;
}

}  // namespace

bool ReadObjectStatements(const std::string& text, const std::string& name, const std::string& sourceFolder,
                          std::vector<ObjectStatement>* statements, std::string* error) {
  std::vector<std::string> chain;
  return ReadWithChain(text, name, sourceFolder, &chain, statements, error);
}

}  // namespace packer
