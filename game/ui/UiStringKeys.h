#pragma once
// The menu manager's table of UI string keys: the key texts of the global UI information
// record, each copied through the menu text letter substitution, mapped to their
// localized-string ids. Keys are compared byte by byte; a key whose id is the no-value mark
// is left out.
//
//   keys.Load(zyn::GlobalUiInfo::Current());
//   int32_t id;
//   if (keys.Find("MENU_START", &id)) ...

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

class GlobalUiInfo;

class UiStringKeys {
 public:
  /// Replaces the table by the record's keys (none without a record).
  void Load(const GlobalUiInfo& info);
  /// False when the key is not in the table.
  bool Find(const char* key, int32_t* stringId) const;
  uint32_t Count() const { return entries_.Count(); }

 private:
  struct Entry {
    uint32_t text;  // offset in texts_
    int32_t stringId;
  };
  const char* Text(const Entry& entry) const { return texts_.Data() + entry.text; }

  Array<char> texts_;
  Array<Entry> entries_;  // sorted by text
};

}  // namespace zyn
