#pragma once
// The menu manager's image tables: per image name, the movies that show that image and the
// Flash value each holds of it. Releasing a table gives every movie back to the Flash manager
// and lets its value go.
//
//   tables.Add("relic_thumbnail", movie, imageValue);
//   tables.ReleaseAll();   // when the menus let their images go
//
// Movies are held by their live ids: one the Flash manager has already let go is skipped.
// Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "platform/flash/KitValue.h"

namespace zyn {

class IScaleformMovieInstance;

class MenuImageTables {
 public:
  static constexpr uint32_t kNameSize = 128;
  /// A movie showing the table's image.
  struct Slot {
    uint32_t movieId = 0;
    flashkit::Value value;
  };
  struct Table {
    char name[kNameSize] = {};
    Array<Slot> slots;
    /// Closes every slot's movie still alive, lets each value go and empties the table.
    void Release();
  };

  MenuImageTables() = default;
  MenuImageTables(const MenuImageTables&) = delete;
  MenuImageTables& operator=(const MenuImageTables&) = delete;
  ~MenuImageTables() { ReleaseAll(); }

  /// Adds a movie slot to the table of the name (made when missing); false for a null movie
  /// or a name that is null, empty or too long for a table.
  bool Add(const char* name, const IScaleformMovieInstance* movie, const flashkit::Value& value);
  /// The table of a name (case ignored); null when none.
  Table* Find(const char* name);
  /// Releases every table and forgets them.
  void ReleaseAll();
  uint32_t Count() const { return tables_.Count(); }

 private:
  Array<Table*> tables_;
};

}  // namespace zyn
