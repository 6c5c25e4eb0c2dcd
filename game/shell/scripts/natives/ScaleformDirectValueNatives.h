#pragma once
// Scripts' direct Flash values ("scaleformdirectvalue"), members of a movie controller: one
// names a member of a held Flash object, which its natives set and read; one named "root"
// invokes methods of its movie's root instead. The value keeps its own copy of the name and
// names the movie by its live id, so a movie that went leaves nothing to call.
//
//   zyn::InstallNativeDescriptor("NtScaleformDirectValue", &NewHeapDescriptor<ScaleformDirectValueNativeType>);

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "game/ui/flash/NtScaleformValue.h"

namespace zyn {

/// The words of a direct value's row.
struct ScaleformDirectValueWords {
  uint32_t object;    ///< game-heap Flash value whose members the value reads and writes
  uint32_t movieId;   ///< live id of the movie whose root it invokes (0: none)
  uint32_t name;      ///< game-heap copy of the member name
};

class ScaleformDirectValueNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The name from the initial text, a new undefined object, no movie.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Releases and frees the object and the name.
  void Destroy(uint8_t* value) override;
  /// The destination's object becomes a boolean: whether the source's first byte is set.
  void Assign(uint8_t* destination, const uint8_t* source) override;
  /// "root" takes the owning controller's movie; any other name reads "_global" into the object.
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// The held object and the name of a direct value's row (null when none).
NtScaleformValue* DirectValueObject(const uint8_t* value);
const char* DirectValueName(const uint8_t* value);
uint32_t DirectValueMovie(const uint8_t* value);

/// The natives of "scaleformdirectvalue", by position.
std::span<const BuiltNative> ScaleformDirectValueNatives();

}  // namespace zyn
