#pragma once
// Result codes of the recording Direct3D device, in the numbering the back ends test
// against, and the per-call-kind failures tests inject.
//
//   device.InjectFailure(platform::d3d::CallKind::CreateBuffer, platform::d3d::kErrorOutOfMemory);
//   // the next CreateBuffer answers kErrorOutOfMemory and makes nothing

#include <cstdint>

namespace platform::d3d {

using Result = int32_t;

constexpr Result kOk = 0;
/// Success without the answer yet (a query whose data is not ready).
constexpr Result kFalse = 1;
constexpr Result kErrorInvalidCall = static_cast<Result>(0x887A0001u);
/// An enumeration index past the last adapter, output or mode.
constexpr Result kErrorNotFound = static_cast<Result>(0x887A0002u);
constexpr Result kErrorUnsupported = static_cast<Result>(0x887A0004u);
constexpr Result kErrorDeviceRemoved = static_cast<Result>(0x887A0005u);
constexpr Result kErrorDeviceHung = static_cast<Result>(0x887A0006u);
constexpr Result kErrorOutOfMemory = static_cast<Result>(0x8007000Eu);
constexpr Result kErrorInvalidArg = static_cast<Result>(0x80070057u);
constexpr Result kErrorFail = static_cast<Result>(0x80004005u);
// Direct3D 9's own codes.
constexpr Result kError9DeviceLost = static_cast<Result>(0x88760868u);
constexpr Result kError9DeviceNotReset = static_cast<Result>(0x88760869u);
constexpr Result kError9NotAvailable = static_cast<Result>(0x8876086Au);
constexpr Result kError9InvalidCall = static_cast<Result>(0x8876086Cu);
constexpr Result kError9OutOfVideoMemory = static_cast<Result>(0x8876017Cu);

inline bool Succeeded(Result result) { return result >= 0; }

/// The calls whose result a test can inject.
enum class CallKind : uint8_t {
  CreateDevice,
  CreateBuffer,
  CreateTexture,
  CreateView,
  CreateState,
  CreateQuery,
  CreateShader,
  CreateInputLayout,
  CreateSwapChain,
  Map,
  Present,
  ResizeBuffers,
  SetFullscreenState,
  GetDescription,
  GetDisplayModeList,
  Count
};
constexpr int kCallKindCount = static_cast<int>(CallKind::Count);

}  // namespace platform::d3d
