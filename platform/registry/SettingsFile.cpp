/*
 * Keeps the whole settings file in memory, answers reads from there and writes the complete text
 * again when something changes. Load sorts each line into a key header, a value or a foreign line,
 * and Save merges the foreign lines back between the values. Writers find or add the key, store
 * through SetValue and call Save only if that changed anything. During a batch Save just notes
 * that it is due, and EndBatch does the work.
 */
#include "platform/registry/SettingsFile.h"

#include "platform/files/DurableFile.h"
#include "platform/system/Folders.h"

#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Load splits a line at its first '=' and takes a leading '[' as a header, so these characters
// must not appear bare in names. Escaping control bytes keeps a text with line breaks on one line.
bool NeedsEscape(unsigned char c) {
  return c < 32 || c > 126 || c == '%' || c == '[' || c == ']' || c == '=';
}

// Turns "50%=[a]" into "50%25%3d%5ba%5d". The backslash is left alone, so key paths stay readable
// in the file.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (NeedsEscape(c)) {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes; false for a malformed escape.
bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "a%4" has its '%' at 1 and size 3, so it is malformed.
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step skips the '%'.
    i += 2;
  }
  return true;
}

std::string HexBytes(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 15];
  }
  return out;
}

// Takes digits in pairs, so "0000803f" gives the bytes 00 00 80 3f. Empty text is a valid value of
// no bytes. On failure out may hold the bytes decoded so far.
bool ParseHexBytes(const std::string& text, std::string* out) {
  if (text.size() % 2 != 0) return false;
  out->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high * 16 + low);
  }
  return true;
}

// Shifts fix the byte order whatever the host uses: 1920 is 0x780 and becomes 80 07 00 00. The
// explicit length keeps the zero bytes in the string.
std::string DwordBytes(uint32_t value) {
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 24)};
  return std::string(bytes, 4);
}

bool SamePath(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Creates each folder that ends at a slash, outermost first: "/a/b/settings.ini" makes "/a", then
// "/a/b". The search starts at 1 to pass over the root, and the part after the last slash is the
// file itself. A folder that exists already counts as success.
bool MakeParentFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) { Load(); }

std::string SettingsFile::DefaultPath() {
  char folder[kMaxPath];
  if (!GetUserFolder(UserFolder::Config, folder, sizeof(folder))) return std::string();
  // Nothing is put between the two parts, so the folder has to end with its own slash.
  return std::string(folder) + "settings.ini";
}

// The result is a path component for the other methods, not file text: Save escapes it once more.
// A backslash becomes "%5c" here and "%255c" in the file, which Load turns back into "%5c".
std::string SettingsFile::EscapeKeyName(const std::string& name) {
  std::string escaped = Escape(name);
  // A backslash would start a new path component.
  std::string out;
  for (char c : escaped) {
    if (c == '\\') {
      out += "%5c";
    } else {
      out += c;
    }
  }
  return out;
}

// The pointer aims into keys_ and is good only until a key is added.
const SettingsFile::Key* SettingsFile::FindKey(const std::string& path) const {
  for (const Key& key : keys_) {
    if (SamePath(key.path, path)) return &key;
  }
  return nullptr;
}

// A new key takes the caller's spelling of the path, and later calls in another case find that
// same key. Adding a key can move all the others, so don't hold the reference across another call.
SettingsFile::Key& SettingsFile::FindOrAddKey(const std::string& path) {
  for (Key& key : keys_) {
    if (SamePath(key.path, path)) return key;
  }
  keys_.push_back(Key{path, {}, {}});
  return keys_.back();
}

bool SettingsFile::KeyExists(const std::string& key) const { return FindKey(key) != nullptr; }

bool SettingsFile::CreateKey(const std::string& key) {
  if (KeyExists(key)) return true;
  FindOrAddKey(key);
  return Save();
}

const SettingsFile::Value* SettingsFile::FindValue(const std::string& key, const std::string& name,
                                                   SettingType type) const {
  const Key* found = FindKey(key);
  if (found == nullptr) return nullptr;
  for (const auto& [valueName, value] : found->values) {
    // SetValue keeps names unique within a key, so the first match decides, and a value of another
    // type counts as absent.
    if (strcasecmp(valueName.c_str(), name.c_str()) == 0) return value.type == type ? &value : nullptr;
  }
  return nullptr;
}

bool SettingsFile::ReadDword(const std::string& key, const std::string& name, uint32_t* value) const {
  const Value* found = FindValue(key, name, SettingType::Dword);
  if (found == nullptr) return false;
  // Reading as unsigned char stops bytes above 127 from being sign-extended. Four bytes are sure
  // to be there, since each Dword value is built by DwordBytes.
  const auto* b = reinterpret_cast<const unsigned char*>(found->bytes.data());
  *value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool SettingsFile::ReadString(const std::string& key, const std::string& name, std::string* value) const {
  const Value* found = FindValue(key, name, SettingType::String);
  if (found == nullptr) return false;
  *value = found->bytes;
  return true;
}

bool SettingsFile::ReadBinary(const std::string& key, const std::string& name, void* value, size_t size) const {
  const Value* found = FindValue(key, name, SettingType::Binary);
  // The size is checked before the copy, so a mismatch leaves the caller's buffer as it was.
  if (found == nullptr || found->bytes.size() != size) return false;
  memcpy(value, found->bytes.data(), size);
  return true;
}

bool SettingsFile::IsReadOnly() const {
  struct stat status;
  // A missing file is not read-only, so a new store can be saved. The mode bit itself is tested,
  // which makes the answer the same for a user whose rights would override it.
  return stat(path_.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

// Stores the value in the key; false when it was there already, unchanged.
bool SettingsFile::SetValue(Key& target, const std::string& name, Value value) {
  for (auto& [valueName, existing] : target.values) {
    if (strcasecmp(valueName.c_str(), name.c_str()) == 0) {
      if (existing.type == value.type && existing.bytes == value.bytes) return false;
      // Only the value is replaced: the entry keeps its place in the file and the first spelling
      // of its name.
      existing = std::move(value);
      return true;
    }
  }
  target.values.emplace_back(name, std::move(value));
  return true;
}

bool SettingsFile::WriteValue(const std::string& key, const std::string& name, Value value) {
  // Has to be asked before FindOrAddKey, which makes the key exist.
  const bool keyExisted = KeyExists(key);
  const bool changed = SetValue(FindOrAddKey(key), name, std::move(value));
  return changed || !keyExisted ? Save() : true;
}

bool SettingsFile::WriteStrings(const std::string& key,
                                const std::vector<std::pair<std::string, std::string>>& values) {
  // Starting from the key's absence means that an empty list still saves a newly added key.
  bool changed = !KeyExists(key);
  Key& target = FindOrAddKey(key);
  // The |= operator does not short-circuit, so SetValue runs for every pair even after a change
  // was seen.
  for (const auto& [name, text] : values) changed |= SetValue(target, name, Value{SettingType::String, text});
  return changed ? Save() : true;
}

bool SettingsFile::WriteDword(const std::string& key, const std::string& name, uint32_t value) {
  return WriteValue(key, name, Value{SettingType::Dword, DwordBytes(value)});
}

bool SettingsFile::WriteString(const std::string& key, const std::string& name, const std::string& value) {
  return WriteValue(key, name, Value{SettingType::String, value});
}

bool SettingsFile::WriteBinary(const std::string& key, const std::string& name, const void* value, size_t size) {
  return WriteValue(key, name, Value{SettingType::Binary, std::string(static_cast<const char*>(value), size)});
}

bool SettingsFile::DeleteValue(const std::string& key, const std::string& name) {
  // Looks first without adding, so deleting from an absent key does not create it.
  const Key* found = FindKey(key);
  if (found == nullptr) return false;
  Key& target = FindOrAddKey(key);
  for (auto it = target.values.begin(); it != target.values.end(); ++it) {
    if (strcasecmp(it->first.c_str(), name.c_str()) == 0) {
      const size_t index = static_cast<size_t>(it - target.values.begin());
      target.values.erase(it);
      // Foreign positions are value indices, so those past the removed value move down by one.
      // With values A, B, C and a comment before C (position 2), deleting A makes it 1, still
      // before C. A line directly before the removed value keeps its number and now precedes the
      // next one. kAfterEveryValue is a marker rather than a position and must not be decremented.
      for (ForeignLine& line : target.foreign) {
        if (line.beforeValue > index && line.beforeValue != kAfterEveryValue) --line.beforeValue;
      }
      return Save();
    }
  }
  return false;
}

std::vector<std::string> SettingsFile::ValueNames(const std::string& key) const {
  std::vector<std::string> names;
  if (const Key* found = FindKey(key)) {
    for (const auto& entry : found->values) names.push_back(entry.first);
  }
  return names;
}

void SettingsFile::Load() {
  keys_.clear();
  preamble_.clear();
  FILE* file = fopen(path_.c_str(), "rb");
  if (file == nullptr) return;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, n);
  fclose(file);

  // Index of the key the lines belong to; lines the store does not own stay with it, in
  // place (an index, as keys_ grows while reading).
  size_t current = kNoKey;
  bool inBrokenKey = false;  // values under a header that does not parse belong to no key
  // A broken header and what follows it stay after every value of the key, also those
  // written later: read back, lines under a broken header belong to no key.
  auto keepForeign = [&](std::string line) {
    if (current == kNoKey) {
      preamble_.push_back(std::move(line));
    } else {
      Key& key = keys_[current];
      // The count of values read so far is the index the next one will get, so a comment between
      // the second and third value gets 2.
      key.foreign.push_back(ForeignLine{inBrokenKey ? kAfterEveryValue : key.values.size(), std::move(line)});
    }
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;  // blank lines are laid out again when writing
    if (line[0] == ';' || line[0] == '#') {
      keepForeign(std::move(line));
      continue;
    }

    std::string decoded;
    if (line[0] == '[') {
      // The test for the closing bracket comes first and also covers a line of just "[", for which
      // size() - 2 would wrap around.
      if (line.back() != ']' || !Unescape(line.substr(1, line.size() - 2), &decoded)) {
        inBrokenKey = true;
        keepForeign(std::move(line));
        continue;
      }
      // A header that repeats an earlier path, in whatever case, reopens that key, so both
      // sections are merged when the file is next written.
      FindOrAddKey(decoded);
      current = static_cast<size_t>(FindKey(decoded) - keys_.data());
      inBrokenKey = false;
      continue;
    }
    const size_t equals = line.find('=');
    // The colon is searched only after the '=', so a name may contain one. "a:b=sz:12:45" gives
    // the name "a:b", the type "sz" and the payload "12:45".
    const size_t colon = equals == std::string::npos ? std::string::npos : line.find(':', equals);
    if (current == kNoKey || inBrokenKey || colon == std::string::npos ||
        !Unescape(line.substr(0, equals), &decoded)) {
      keepForeign(std::move(line));
      continue;
    }
    const std::string type = line.substr(equals + 1, colon - equals - 1);
    const std::string payload = line.substr(colon + 1);
    Value value{};
    std::string bytes;
    if (type == "dword") {
      char* stop = nullptr;
      // strtoul sets errno on overflow but does not clear it on success.
      errno = 0;
      const unsigned long number = strtoul(payload.c_str(), &stop, 10);
      // strtoul takes a minus sign and wraps the number, and gives 0 for empty text, so both are
      // turned away explicitly. unsigned long has 64 bits here, hence the separate 32-bit limit.
      if (payload.empty() || payload[0] == '-' || *stop != '\0' || errno != 0 || number > 0xFFFFFFFFul) {
        keepForeign(std::move(line));
        continue;
      }
      value = Value{SettingType::Dword, DwordBytes(static_cast<uint32_t>(number))};
    } else if (type == "binary" && ParseHexBytes(payload, &bytes)) {
      value = Value{SettingType::Binary, bytes};
    } else if (type == "sz" && Unescape(payload, &bytes)) {
      value = Value{SettingType::String, bytes};
    } else {
      // An unknown type or a payload that does not decode keeps the whole line as it was, so
      // saving does not lose it.
      keepForeign(std::move(line));
      continue;
    }
    // A repeated name keeps the last line, as a later write would.
    SetValue(keys_[current], decoded, value);
  }
}

bool SettingsFile::EndBatch() {
  // Must be cleared before Save, which would otherwise only set the mark again.
  batching_ = false;
  if (!batchChanged_) return true;
  batchChanged_ = false;
  return Save();
}

bool SettingsFile::Save() const {
  // Writes in a batch report success at once; whether the file was replaced is known only from
  // EndBatch.
  if (batching_) {
    batchChanged_ = true;
    return true;
  }
  // A rename needs permission on the folder, not on the file it replaces, so the file's own mode
  // has to be tested here.
  if (IsReadOnly()) return false;  // the user's choice: the caller says so
  std::string text;
  for (const std::string& line : preamble_) text += line + '\n';
  if (!preamble_.empty()) text += '\n';
  for (const Key& key : keys_) {
    text += '[' + Escape(key.path) + "]\n";
    size_t foreign = 0;
    for (size_t index = 0; index < key.values.size(); ++index) {
      // One cursor runs through the foreign lines alongside the values: those with position 0 come
      // out before the first value, those with 1 before the second.
      for (; foreign < key.foreign.size() && key.foreign[foreign].beforeValue <= index; ++foreign) {
        text += key.foreign[foreign].text + '\n';
      }
      const auto& [name, value] = key.values[index];
      text += Escape(name) + '=';
      switch (value.type) {
        case SettingType::Dword: {
          uint32_t number = 0;
          // Undoes DwordBytes from the top byte down: 80 07 00 00 gives 0x780, written as 1920.
          for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.bytes[i]);
          text += "dword:" + std::to_string(number);
          break;
        }
        case SettingType::Binary:
          text += "binary:" + HexBytes(value.bytes);
          break;
        case SettingType::String:
          text += "sz:" + Escape(value.bytes);
          break;
      }
      text += '\n';
    }
    // Writes what the values did not reach: comments at the end of the section and everything
    // under a broken header.
    for (; foreign < key.foreign.size(); ++foreign) text += key.foreign[foreign].text + '\n';
    text += '\n';
  }

  if (!MakeParentFolders(path_)) return false;
  // The temporary file sits beside the target because a rename cannot cross file systems. The old
  // file is replaced only once the new text was written successfully.
  const std::string temporary = path_ + ".tmp";
  return WriteDurableFile(temporary, text.data(), text.size()) && CommitFileReplacement(temporary, path_);
}

}  // namespace platform
