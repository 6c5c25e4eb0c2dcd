#pragma once
// Scripts' menus ("menu"): a menu movie the menu manager opens by its number, and the movie
// the value opened. Values are plain copies, so the value holds the movie's 32-bit live id,
// never its address: a copy whose movie was closed through another copy acts as one without.
//
//   zyn::InstallNativeDescriptor("NtMenu", &NewHeapDescriptor<MenuNativeType>);

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class IScaleformMovieInstance;

/// A menu value's row.
struct MenuValue {
  int32_t number;    ///< the menu manager's movie number, -1 for none
  uint32_t movieId;  ///< live id of the movie the value opened, 0 for none
};
static_assert(sizeof(MenuValue) == 8, "the script's 8-byte value row");

inline constexpr int32_t kNoMenuNumber = -1;

class MenuNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The number from the initial value (-1 without one), no movie.
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// The live movie a menu value opened, or null.
IScaleformMovieInstance* MenuMovieOf(const uint8_t* value);

/// The natives of "menu", by position.
std::span<const BuiltNative> MenuNatives();

}  // namespace zyn
