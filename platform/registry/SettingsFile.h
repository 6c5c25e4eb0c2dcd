#pragma once
// The settings store that stands in for the user's registry: one text file of keys
// (sections named by their key paths, "SOFTWARE\Orrelund\Vallorn\Graphics") holding
// typed values.
//
//   platform::SettingsFile settings(platform::SettingsFile::DefaultPath());
//   uint32_t width = 1280;
//   settings.ReadDword("SOFTWARE\\Orrelund\\Vallorn\\Graphics", "FullscreenWidth", &width);
//   settings.WriteDword("SOFTWARE\\Orrelund\\Vallorn\\Graphics", "FullscreenWidth", 1920);
//
// A write that changes a value replaces the file atomically (temporary file, flush,
// rename), so a crash never leaves a half-written file; a write of the value already
// stored changes nothing. The file is the user's too: comments and lines that do not
// parse are ignored when reading and kept in place when writing, and a file whose owner
// write permission is off is never replaced. Key paths compare case-insensitively, as
// registry paths do.
//
// File form:
//   [SOFTWARE\Orrelund\Vallorn\Controls]
//   3=sz:12,45
//   Brightness=binary:0000803f
//   FullscreenWidth=dword:1920
// Key and value names escape '%', '[', ']', '=', control bytes and bytes above 126 as %XX.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

enum class SettingType { Dword, Binary, String };

class SettingsFile {
 public:
  /// Opens the store at the path; a missing or unreadable file gives an empty store.
  explicit SettingsFile(std::string path);

  /// "settings.ini" in the user's config folder (created on demand); empty when there is none.
  static std::string DefaultPath();
  /// Escapes one key name (a device name, say) so it stays one path component.
  static std::string EscapeKeyName(const std::string& name);

  /// True when the key has been created (with or without values).
  bool KeyExists(const std::string& key) const;
  /// Creates the key (and saves); true when it exists afterwards.
  bool CreateKey(const std::string& key);

  /// Reads a value of the given type; false (out untouched) when absent or of another type.
  bool ReadDword(const std::string& key, const std::string& name, uint32_t* value) const;
  bool ReadString(const std::string& key, const std::string& name, std::string* value) const;
  /// Reads exactly `size` bytes of a binary value; false when absent or of another size.
  bool ReadBinary(const std::string& key, const std::string& name, void* value, size_t size) const;

  /// True when the file exists with its owner write permission off: writes then fail.
  bool IsReadOnly() const;

  /// Writes a value, creating the key; false when the file could not be replaced.
  bool WriteDword(const std::string& key, const std::string& name, uint32_t value);
  bool WriteString(const std::string& key, const std::string& name, const std::string& value);
  bool WriteBinary(const std::string& key, const std::string& name, const void* value, size_t size);
  /// Writes several text values of one key with a single replacement of the file.
  bool WriteStrings(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values);
  /// Removes a value; true when it was there and the file was replaced.
  bool DeleteValue(const std::string& key, const std::string& name);

  /// Holds back the file's replacement until EndBatch, so that many writes cost one.
  void BeginBatch() { batching_ = true; }
  /// Replaces the file once for every write since BeginBatch; false when that failed.
  bool EndBatch();

  /// Names of the key's values in file order.
  std::vector<std::string> ValueNames(const std::string& key) const;

 private:
  struct Value {
    SettingType type;
    std::string bytes;  // dword: 4 little-endian bytes; string: the text; binary: the bytes
  };
  // A line of the file this store does not own (a comment, a line that does not parse),
  // kept before the value at `beforeValue` of its key (or after the last one).
  struct ForeignLine {
    size_t beforeValue;
    std::string text;
  };
  struct Key {
    std::string path;
    std::vector<std::pair<std::string, Value>> values;
    std::vector<ForeignLine> foreign;
  };

  const Key* FindKey(const std::string& path) const;
  Key& FindOrAddKey(const std::string& path);
  const Value* FindValue(const std::string& key, const std::string& name, SettingType type) const;
  static bool SetValue(Key& target, const std::string& name, Value value);
  bool WriteValue(const std::string& key, const std::string& name, Value value);
  void Load();
  bool Save() const;

  static constexpr size_t kNoKey = static_cast<size_t>(-1);
  static constexpr size_t kAfterEveryValue = static_cast<size_t>(-1);

  std::string path_;
  std::vector<std::string> preamble_;  // foreign lines before the first key
  std::vector<Key> keys_;
  bool batching_ = false;
  mutable bool batchChanged_ = false;  // a write happened while batching
};

}  // namespace platform
