#pragma once
// Script microphones: a value is one word, the sound listener of the local player's camera
// (null when there is no first player whose object is a player object, or no listener).
// Scripts move its two weights (distance and direction) over time and set its direction
// limits (cosines of half cone angles) and its near range; on a null value they do nothing.
//
//   zyn::InstallNativeDescriptor("NtMicrophone", &zyn::NewHeapDescriptor<zyn::MicrophoneNativeType>);
//   zyn::InstallBuiltNatives("NtMicrophone", zyn::MicrophoneNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class SoundListener;

class MicrophoneNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// Finds the local camera's listener.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Sets the value to null.
  void Destroy(uint8_t* value) override;
};

/// The listener a value names, or null.
SoundListener* MicrophoneOf(const uint8_t* value);
/// The listener a new value names: the active one while a first player with a player object
/// is listed, else null.
SoundListener* FindLocalMicrophone();
/// cos(degrees / 2) with pi as 3.1415927.
float ConeCosine(float degrees);
std::span<const BuiltNative> MicrophoneNatives();

}  // namespace zyn
