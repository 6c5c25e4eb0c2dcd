/*
 * Groups movie ids and Flash values under image names, creating a table on the first Add for a
 * name and deleting the tables in ReleaseAll, which the destructor also runs. The array holds raw
 * pointers, so forgetting one without a delete would leak its table.
 */
#include "game/ui/utilities/MenuImageTables.h"

#include <strings.h>

#include <cstring>

#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"

namespace zyn {

void MenuImageTables::Table::Release() {
  ScaleformManager& flash = GetScaleformManager();
  for (Slot& slot : slots) {
    if (IScaleformMovieInstance* movie = flash.FindInstance(slot.movieId)) flash.CloseInstance(movie);
    slot.value = flashkit::Value();
  }
  slots.Clear();
}

bool MenuImageTables::Add(const char* name, const IScaleformMovieInstance* movie, const flashkit::Value& value) {
  if (movie == nullptr || name == nullptr || name[0] == '\0' || std::strlen(name) >= kNameSize) return false;
  Table* table = Find(name);
  if (table == nullptr) {
    table = new Table();
    // The length check above leaves room for the terminator: at most 127 characters reach this
    // copy.
    std::strcpy(table->name, name);
    tables_.PushBack(table);
  }
  // No duplicate check is made, so adding the same movie twice gives two slots.
  Slot& slot = table->slots.EmplaceBack();
  slot.movieId = movie->Id();
  slot.value = value;
  return true;
}

MenuImageTables::Table* MenuImageTables::Find(const char* name) {
  if (name == nullptr) return nullptr;
  for (Table* table : tables_)
    if (strcasecmp(table->name, name) == 0) return table;
  return nullptr;
}

void MenuImageTables::ReleaseAll() {
  for (Table* table : tables_) {
    table->Release();
    delete table;
  }
  tables_.Clear();
}

}  // namespace zyn
