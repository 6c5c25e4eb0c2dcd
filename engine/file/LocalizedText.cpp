/*
 * Holds the string table of the current language as a file image plus parallel arrays of raw and
 * expanded texts, and answers lookups by index or by key. Loading settles the language, reads the
 * image, parses it into pointers and creates an empty cache; lookups then fill that cache one
 * string at a time, on first use. Raw texts may point into the image, so image, table and cache
 * are replaced together in g_loaded. An expanded text keeps the key names of the moment it was
 * built, so a flush must follow when those names change.
 */
#include "engine/file/LocalizedText.h"

#include <cstdio>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/text/ArabicToBaseLetters.h"
#include "engine/core/text/Utf8.h"
#include "engine/core/text/Utf8String.h"
#include "engine/file/ArabicText.h"
#include "engine/file/FileSystem.h"
#include "engine/file/FileSystemStack.h"

namespace zyn {
namespace {

// Input symbols and the logical buttons of their actions, in search order.
struct InputSymbol {
  uint32_t codePoint;
  int button;
};
constexpr InputSymbol kInputSymbols[] = {
    {0xE001, 3},  {0xE002, 1},  {0xE003, 0},  {0xE004, 2},  {0xE005, 6},  {0xE006, 4},  {0xE007, 8},
    {0xE008, 7},  {0xE009, 5},  {0xE00A, 9},  {0xE00D, 11}, {0xE00E, 10}, {0xE010, 12}, {0xE011, 13},
    {0xE012, 14}, {0xE013, 15}, {0xE014, 23}, {0xE018, 97}, {0xE019, 98}, {0xE01A, 33}, {0xE01B, 35},
};
constexpr const char* kLabelOpen = "<font color=\"#65202D\">[";
constexpr const char* kLabelClose = "]</font>";
// A key name that itself holds input symbols would expand forever: the replacements of one
// text stop here.
constexpr int kMaxReplacements = 256;
// LoadLocalizationTable replaces these bits of the file system's language mask and keeps the upper
// 16.
constexpr uint32_t kLanguageMaskLowBits = 0x0000FFFFu;

struct LoadedTable {
  // Doubles as the loaded flag, and the raw texts and key words of `table` point into it.
  uint8_t* bytes = nullptr;
  LocalsTable table;
  const char** expanded = nullptr;  // per string: null until expanded; the raw text or an owned copy
};
LoadedTable g_loaded;
LocalizedTextInputHooks g_inputHooks;

// A slot owns its text exactly when it is set and differs from the plain entry, which
// points into the table image or to a fixed text.
bool OwnsExpanded(uint32_t index) {
  const char* slot = g_loaded.expanded[index];
  return slot != nullptr && slot != g_loaded.table.strings[index];
}

// A new text: the bytes before `at`, the label, and the rest after `skip` bytes.
char* Replace(const char* text, const char* at, size_t skip, const char* label) {
  const size_t before = static_cast<size_t>(at - text);
  const size_t labelLength = strlen(label);
  const size_t after = strlen(at + skip);
  char* result = new char[before + labelLength + after + 1];
  memcpy(result, text, before);
  memcpy(result + before, label, labelLength);
  // The extra byte carries over the terminating zero of the old text.
  memcpy(result + before + labelLength, at + skip, after + 1);
  return result;
}

// The label of a button, rebuilt in one buffer that grows with the longest name.
const char* KeyLabel(int button) {
  // The next call overwrites the result, so Replace has to copy it before another label is built.
  static char* label = nullptr;
  static size_t capacity = 0;
  const char* name = g_inputHooks.buttonName != nullptr ? g_inputHooks.buttonName(button) : nullptr;
  if (name == nullptr) name = "?";
  const size_t needed = strlen(kLabelOpen) + strlen(name) + strlen(kLabelClose) + 1;
  if (needed > capacity) {
    delete[] label;
    label = new char[needed];
    capacity = needed;
  }
  snprintf(label, capacity, "%s%s%s", kLabelOpen, name, kLabelClose);
  return label;
}

// The text with every input symbol replaced by its key label; the raw text when none is.
const char* ExpandSymbols(const char* raw) {
  char* current = nullptr;
  // Each pass replaces one symbol, then searches the new text from its start. The symbol taken is
  // the first in table order that occurs anywhere, not the leftmost one.
  for (int replacements = 0; replacements < kMaxReplacements; ++replacements) {
    const char* text = current != nullptr ? current : raw;
    const char* found = nullptr;
    int button = 0;
    for (const InputSymbol& symbol : kInputSymbols) {
      char sequence[4];
      // The code points of the list lie between U+0800 and U+FFFF, where UTF-8 takes three bytes:
      // U+E001 becomes EE 80 81. Replace is told to skip the same three.
      Utf8Encode(sequence, symbol.codePoint, 3);
      sequence[3] = '\0';
      found = strstr(text, sequence);
      if (found != nullptr) {
        button = symbol.button;
        break;
      }
    }
    if (found == nullptr) break;
    char* next = Replace(text, found, 3, KeyLabel(button));
    // Freed only after Replace has run, since from the second pass on `text` and `found` point
    // into it.
    delete[] current;
    current = next;
  }
  return current != nullptr ? current : raw;
}

// While labels are inactive the raw text goes out and the cache stays untouched, so copies made
// earlier serve again once labels return.
const char* ExpandedString(uint32_t index) {
  const char* raw = g_loaded.table.strings[index];
  if (g_inputHooks.keyLabelsActive == nullptr || !g_inputHooks.keyLabelsActive()) return raw;
  if (g_loaded.expanded[index] == nullptr) g_loaded.expanded[index] = ExpandSymbols(raw);
  return g_loaded.expanded[index];
}

bool IsLoaded() { return g_loaded.bytes != nullptr; }

}  // namespace

LocalizedTextInputHooks& GetLocalizedTextInputHooks() { return g_inputHooks; }

void FlushLocalizedStringCache() {
  if (g_loaded.expanded == nullptr) return;
  for (uint32_t i = 0; i < g_loaded.table.stringCount; ++i) {
    if (!OwnsExpanded(i)) continue;
    delete[] g_loaded.expanded[i];
    g_loaded.expanded[i] = nullptr;
  }
}

void ReleaseLocalizedStringCache() {
  if (g_loaded.expanded == nullptr) return;
  for (uint32_t i = 0; i < g_loaded.table.stringCount; ++i)
    if (OwnsExpanded(i)) delete[] g_loaded.expanded[i];
  delete[] g_loaded.expanded;
  g_loaded.expanded = nullptr;
}

bool HasLocalizedStringCache() { return g_loaded.expanded != nullptr; }

// The release must come first: it needs table.strings and stringCount to tell owned copies from
// plain texts, and FreeLocalsTable clears both. Resetting g_loaded at the end makes a second call
// do nothing.
void UnloadLocalizationTable() {
  ReleaseLocalizedStringCache();
  FreeLocalsTable(&g_loaded.table);
  delete[] g_loaded.bytes;
  g_loaded = LoadedTable{};
}

void LoadLocalizationTable() {
  char path[kMaxPathLength + 1];
  ArchiveFileSystemBase* main = GetMainArchive();
  const char* root = main != nullptr ? main->GetArchiveName() : nullptr;
  if (root != nullptr && root[0] != '\0')
    snprintf(path, sizeof(path), "%s\\local\\locals.bin", root);
  else
    snprintf(path, sizeof(path), "local\\locals.bin");
  UnloadLocalizationTable();

  const int32_t language = SettleCurrentLanguage();
  FileSystem* top = GetFileSystem();
  if (top == nullptr) FatalError("ERROR: Could Not Load Localization Table: %s\n", path);
  const uint32_t savedMask = top->GetLanguageMask();
  // A saved mask of 0x00030004 keeps 0x00030000 and gains the language's bit. Size and bytes are
  // both fetched under this mask so that they describe the same file, and the old mask is back
  // before a failed read is reported.
  top->SetLanguageMask(LanguageBit(language) | (savedMask & ~kLanguageMaskLowBits));
  const uint32_t size = top->GetFileSize(path);
  uint8_t* bytes = ReadWholeFile(path);
  top->SetLanguageMask(savedMask);
  if (bytes == nullptr) FatalError("ERROR: Could Not Load Localization Table: %s\n", path);
  if (!ParseLocalsTable(bytes, size, &g_loaded.table)) {
    delete[] bytes;
    FatalError("ERROR: Localization Table %s is malformed (its tables pass its %u bytes)\n", path, size);
  }
  g_loaded.bytes = bytes;
  // The trailing parentheses zero the slots; null means not yet expanded.
  g_loaded.expanded = new const char*[g_loaded.table.stringCount > 0 ? g_loaded.table.stringCount : 1]();
}

const char* GetLocalizedString(int32_t index, bool* found) {
  if (found != nullptr) *found = true;
  if (index == -1) {
    if (found != nullptr) *found = false;
    return kInvalidStringIdText;
  }
  if (!IsLoaded() || index < 0 || static_cast<uint32_t>(index) >= g_loaded.table.stringCount) {
    if (found != nullptr) *found = false;
    return kOutOfTableRangeText;
  }
  return ExpandedString(static_cast<uint32_t>(index));
}

const char* GetLocalizedStringByKey(int32_t key) {
  if (!IsLoaded() || key < 0 || static_cast<uint32_t>(key) >= g_loaded.table.keyCount) return kOutOfTableRangeText;
  // The entry comes straight from the file and ParseLocalsTable does not check it, so it is tested
  // against stringCount before use.
  const int32_t entry = LocalsKeyEntry(g_loaded.table, static_cast<uint32_t>(key));
  if (entry == -1) return kInvalidStringIdText;
  if (entry < 0 || static_cast<uint32_t>(entry) >= g_loaded.table.stringCount) return kOutOfTableRangeText;
  return ExpandedString(static_cast<uint32_t>(entry));
}

const char* GetLocalizedStringForDisplay(int32_t key) {
  const char* text = GetLocalizedStringByKey(key);
  if (GetCurrentLanguage() != kLanguageArabic) return text;
  static Utf8String display;
  display = text;
  ReverseArabicRuns(display);
  ArabicToBaseLetters(display, &display);
  return display.CStr();
}

}  // namespace zyn
