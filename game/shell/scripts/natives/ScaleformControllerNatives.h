#pragma once
// Movie controllers ("scaleformmoviecontroller"): the descriptor makes controller objects and
// records the class's event handlers when it binds; the natives hand a movie command to the
// controller, call Flash functions and read and write variables under its path, close its
// movie and keep the movie's input device. A detached controller calls nothing and reads
// undefined (device 0).
//
//   zyn::InstallNativeDescriptor("NsScaleformMovieController", &NewHeapDescriptor<ScaleformControllerNativeType>);
//   zyn::InstallBuiltNatives("NsScaleformMovieController", zyn::ScaleformControllerNatives());

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class ScaleformControllerNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The class's own binding records its events; subclasses link to it.
  bool Bind(ScriptType* type) override;
  /// A controller with the game objects' expansion.
  ScriptObject* CreateObject(ScriptType* type) override;
};

/// The natives of "scaleformmoviecontroller", by position.
std::span<const BuiltNative> ScaleformControllerNatives();

}  // namespace zyn
