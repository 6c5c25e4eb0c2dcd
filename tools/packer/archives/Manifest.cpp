/*
 * Parses the text manifest that lists archives and the files that go into them. ParseManifest
 * clears the result and runs a LineParser over the text; an archive line opens an archive, and the
 * file lines after it belong to that archive until the next one. Each entry is checked completely
 * before it is stored, and parsing ends at the first bad line with a message giving name, line
 * number and problem. Line order therefore matters.
 */
#include "tools/packer/archives/Manifest.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/file/ArchivePath.h"
#include "engine/file/Language.h"

namespace packer {
namespace {

constexpr uint32_t kMaxArchiveId = 127;
constexpr uint32_t kMaxPartCount = 16;
constexpr size_t kMaxHeaderName = 31;
constexpr size_t kMaxArchivePath = 255;
// The mask's upper half holds variant flags: a file listed by language serves every variant.
constexpr uint32_t kEveryVariant = 0xFFFF0000u;

// Splits at runs of whitespace, so a carriage return at the line's end disappears too, and no name
// or path in a manifest can contain a blank.
std::vector<std::string> SplitBlanks(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream stream(line);
  std::string token;
  while (stream >> token) tokens.push_back(token);
  return tokens;
}

bool ParseNumber(const std::string& text, uint32_t maximum, uint32_t* value) {
  // strtoull would skip leading blanks and accept a sign, turning "-1" into a huge value;
  // requiring a digit first rules that out.
  if (text.empty() || !isdigit(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  // Base 0 lets the prefix choose: "0x10" is 16, and "010" is octal 8.
  const unsigned long long parsed = strtoull(text.c_str(), &end, 0);
  // errno catches values too large for strtoull, and the end check refuses trailing text such as
  // "12x". The output is left untouched on failure.
  if (errno != 0 || *end != '\0' || parsed > maximum) return false;
  *value = static_cast<uint32_t>(parsed);
  return true;
}

// A source stays inside the data folder: relative, no "..", no "\" (paths on disk use "/").
bool IsContainedSource(const std::string& source) {
  if (source.empty() || source[0] == '/' || source.find('\\') != std::string::npos) return false;
  std::istringstream parts(source);
  std::string part;
  while (std::getline(parts, part, '/')) {
    // Only a whole path part of ".." is refused; a name such as "a..b" passes.
    if (part == "..") return false;
  }
  return true;
}

// Holds the state of one pass over a manifest: the current line number and the last problem. It
// keeps a reference to the name and a pointer to the manifest, so both must outlive it.
class LineParser {
 public:
  LineParser(const std::string& name, Manifest* manifest) : name_(name), manifest_(manifest) {}

  bool Parse(const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      ++lineNumber_;
      // A "#" starts a comment anywhere in the line, even inside a word, so paths can't contain
      // one. Lines left empty are skipped but still counted.
      const size_t comment = line.find('#');
      if (comment != std::string::npos) line.erase(comment);
      const std::vector<std::string> tokens = SplitBlanks(line);
      if (tokens.empty()) continue;
      // The first word "archive" is reserved, so a source of exactly that name can't be listed.
      const bool ok = tokens[0] == "archive" ? ParseArchive(tokens) : ParseFile(tokens);
      if (!ok) {
        *error = name_ + ":" + std::to_string(lineNumber_) + ": " + problem_;
        return false;
      }
    }
    return true;
  }

 private:
  // Returns false so that a check can record its problem and leave in one statement; Parse adds
  // the position.
  bool Fail(const std::string& problem) {
    problem_ = problem;
    return false;
  }

  bool ParseArchive(const std::vector<std::string>& tokens) {
    // The keyword and base name followed by key and value pairs always make an even count, which
    // also keeps tokens[i + 1] in range below.
    if (tokens.size() < 2 || tokens.size() % 2 != 0) return Fail("expected: archive BASE.000 name NAME id N [parts N]");
    ManifestArchive archive;
    archive.baseName = tokens[1];
    // A content pack's archive stands in one folder of its own ("DLC\PACK4.000"); it is
    // written to that folder under the output folder.
    const size_t folder = archive.baseName.find('\\');
    const std::string file = folder == std::string::npos ? archive.baseName : archive.baseName.substr(folder + 1);
    // The length test must come first, since compare would throw on a start position past the end.
    // A folder position of 0 means a leading "\", and a "\" left in file means a second folder.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".000") != 0 || folder == 0 ||
        archive.baseName.find('/') != std::string::npos || file.find('\\') != std::string::npos)
      return Fail("an archive's base name is a file name ending in \".000\", in at most one folder: " + archive.baseName);
    // Changed before the duplicate check below, because stored base names already have "/".
    if (folder != std::string::npos) archive.baseName[folder] = '/';
    bool named = false;
    bool numbered = false;
    // Settings may come in either order, and a repeated one overrides the earlier value.
    for (size_t i = 2; i < tokens.size(); i += 2) {
      const std::string& key = tokens[i];
      const std::string& value = tokens[i + 1];
      if (key == "name") {
        if (value.size() > kMaxHeaderName) return Fail("archive name longer than 31 characters: " + value);
        archive.headerName = value;
        named = true;
      } else if (key == "id") {
        if (!ParseNumber(value, kMaxArchiveId, &archive.archiveId)) return Fail("archive id is 0 to 127: " + value);
        numbered = true;
      } else if (key == "parts") {
        if (!ParseNumber(value, kMaxPartCount, &archive.partCount) || archive.partCount == 0)
          return Fail("part count is 1 to 16: " + value);
      } else {
        return Fail("unknown archive setting: " + key);
      }
    }
    if (!named || !numbered) return Fail("an archive needs a name and an id");
    for (const ManifestArchive& other : manifest_->archives) {
      if (other.baseName == archive.baseName) return Fail("archive listed twice: " + archive.baseName);
    }
    manifest_->archives.push_back(std::move(archive));
    return true;
  }

  bool ParseFile(const std::vector<std::string>& tokens) {
    if (manifest_->archives.empty()) return Fail("a file line before any archive line: " + tokens[0]);
    if (tokens.size() < 2 || tokens.size() % 2 != 0)
      return Fail("expected: SOURCE ARCHIVE\\PATH [languages LIST | mask N] [part N]");
    // The reference points into the archives vector and stays valid because no archive is added
    // while a file line is parsed.
    ManifestArchive& archive = manifest_->archives.back();
    ManifestFile file;
    file.source = tokens[0];
    file.archivePath = tokens[1];
    // Kept so that a later duplicate can name the line it clashes with.
    file.line = lineNumber_;
    if (!IsContainedSource(file.source)) return Fail("a source is a relative \"/\" path inside data/: " + file.source);
    if (file.archivePath.size() > kMaxArchivePath) return Fail("archive path longer than 255 bytes");
    for (size_t i = 2; i < tokens.size(); i += 2) {
      const std::string& key = tokens[i];
      const std::string& value = tokens[i + 1];
      if (key == "languages") {
        uint32_t languages = 0;
        if (!ParseLanguageList(value, &languages)) return Fail("unknown language in: " + value);
        // Sets the whole upper half as well, whereas "mask" below stores its number exactly as
        // given.
        file.languageMask = languages | kEveryVariant;
      } else if (key == "mask") {
        if (!ParseNumber(value, 0xFFFFFFFFu, &file.languageMask)) return Fail("bad language mask: " + value);
      } else if (key == "part") {
        // Parts count from 0, so an archive with "parts 2" accepts 0 and 1. The part count must be
        // at least 1 here, or the subtraction would wrap.
        if (!ParseNumber(value, archive.partCount - 1, &file.part))
          return Fail("part is below the archive's part count: " + value);
      } else {
        return Fail("unknown file setting: " + key);
      }
    }
    // Catches "mask 0", which is a valid number but selects nothing.
    if (file.languageMask == 0) return Fail("a file for no language: " + file.archivePath);
    // The engine takes the first entry whose mask holds the asked mask: two entries of one
    // path that share a language would leave one of them unreachable for it.
    const uint32_t hash = zyn::HashArchivePath(file.archivePath.c_str());
    // Looks only within the current archive, so another archive may list the same path. Comparing
    // hashes also refuses differently spelled paths that share one.
    for (const ManifestFile& other : archive.files) {
      // The variant bits are left out of the overlap, or any two files listed by language would
      // clash: 0xFFFF0001 and 0xFFFF0002 share 0xFFFF0000, which leaves 0 after masking.
      if (zyn::HashArchivePath(other.archivePath.c_str()) == hash &&
          (other.languageMask & file.languageMask & ~kEveryVariant) != 0)
        return Fail("path already given for these languages on line " + std::to_string(other.line) + ": " +
                    file.archivePath);
    }
    archive.files.push_back(std::move(file));
    return true;
  }

  const std::string& name_;
  Manifest* manifest_;
  uint32_t lineNumber_ = 0;
  std::string problem_;
};

}  // namespace

bool ParseLanguageList(const std::string& list, uint32_t* mask) {
  if (list == "all") {
    *mask = 0xFFFFFFFFu;
    return true;
  }
  // Gathered locally so that the caller's mask stays unchanged when a name is unknown.
  uint32_t bits = 0;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int32_t id = 0;
    while (id < zyn::kLanguageCount && name != zyn::GetLanguageName(id)) ++id;
    if (id == zyn::kLanguageCount) return false;  // also an empty name
    // Naming a language twice does no harm, as its bit is simply set again.
    bits |= zyn::LanguageBit(id);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  *mask = bits;
  return true;
}

// On failure the manifest keeps the entries read before the bad line, so its contents are complete
// only when this returns true.
bool ParseManifest(const std::string& text, const std::string& name, Manifest* manifest, std::string* error) {
  *manifest = Manifest{};
  LineParser parser(name, manifest);
  return parser.Parse(text, error);
}

}  // namespace packer
