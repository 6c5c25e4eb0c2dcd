#pragma once
// The localized string table "locals.bin" of the current language and the lookups by
// string index and by key. Input symbols in a text (private-use characters U+E001 to
// U+E01B) are replaced by the label of the key bound to their action while the keyboard
// and mouse are in use; Arabic text can be had in display order.
//
//   zyn::SetTextLanguage(1);                               // loads pc-w\local\locals.bin
//   const char* title = zyn::GetLocalizedStringByKey(42);
//   bool found;
//   const char* text = zyn::GetLocalizedString(index, &found);
//   zyn::FlushLocalizedStringCache();                      // after the key bindings changed
//
// Texts stay valid until the next table load or flush. Main thread only.

#include <cstdint>

#include "engine/file/Language.h"
#include "engine/file/LocalsTable.h"

namespace zyn {

/// The texts returned for bad string ids and keys.
constexpr const char* kInvalidStringIdText = "INVALID STRING ID";

/// (Re)loads "<data root>\local\locals.bin" for the current language; fatal when it is
/// missing or its tables do not fit in it.
void LoadLocalizationTable();
/// Frees the loaded table and its expanded strings (the cache first, then the image).
void UnloadLocalizationTable();
/// The text of a string index; found (optional) is false for -1 ("INVALID STRING ID") and
/// for indices outside the table ("ERROR OUT OF TABLE RANGE").
const char* GetLocalizedString(int32_t index, bool* found = nullptr);
/// The text of a key; "ERROR OUT OF TABLE RANGE" or "INVALID STRING ID" when it has none.
const char* GetLocalizedStringByKey(int32_t key);
/// The text of a key in display order (Arabic runs reversed, base letters); valid until
/// the next call.
const char* GetLocalizedStringForDisplay(int32_t key);
/// Frees every expanded copy and empties its slot, so the next lookup expands the text
/// again with the current key bindings. Slots holding the plain text are left alone; the
/// cache array stays. Nothing happens without a loaded table.
void FlushLocalizedStringCache();
/// The name the key-binding code uses for the flush.
inline void RefreshLocalizedStrings() { FlushLocalizedStringCache(); }
/// Frees every expanded copy and the cache array; the table's loader runs it before it
/// throws the table away. Nothing happens when there is no cache.
void ReleaseLocalizedStringCache();
/// Whether a loaded table has its cache of expanded texts.
bool HasLocalizedStringCache();

/// What the text lookups ask of the input service. The game installs the hooks; without
/// them input symbols stay in the texts.
struct LocalizedTextInputHooks {
  /// True while the keyboard and mouse are in use and player 0's input exists.
  bool (*keyLabelsActive)() = nullptr;
  /// The name player 0's device gives a logical button, null without one.
  const char* (*buttonName)(int button) = nullptr;
};
LocalizedTextInputHooks& GetLocalizedTextInputHooks();

}  // namespace zyn
