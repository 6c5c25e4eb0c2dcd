#pragma once
// Localized texts of the shell with built-in English stand-ins, for the moments when the
// string table is not loaded yet (a start-up message shown before "locals.bin") or lacks
// the text: the player reads a sentence, never "ERROR OUT OF TABLE RANGE".
//
//   platform::ShowMessageBox(zyn::GetShellText(0).c_str(), zyn::GetShellText(12).c_str());

#include <cstdint>
#include <string>

namespace zyn {

/// The localized text of the key in display order, or its built-in text when the table
/// has none (an empty text for keys without one).
std::string GetShellText(int32_t key);

}  // namespace zyn
