#pragma once
// The script UI layer ("uiscreen", "uibitmap", "uidebugtext") and menu-state values
// ("uimenustate"). Screens, bitmaps and debug texts draw nothing in this program: their natives answer fixed values so scripts
// written against them load and run; only the screen's analog-stick queries read the input.
//
//   zyn::InstallBuiltNatives("NsUIScreen", zyn::UiScreenNatives());
//   zyn::UiScreenStickTest(0.6f, 0.0f, 0.1f, -0.5f);   // true: outside the radius, |x| >= 0.5

#include <cstdint>
#include <span>

#include "engine/core/statics/Service.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NsCoreBase.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

/// A screen: a core object whose update does nothing.
class NsUIScreen final : public NsCoreBase {
 public:
  explicit NsUIScreen(ScriptType* type) : NsCoreBase(type) {}
  void Update(float) override {}
};

class UiScreenNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// A screen with the core objects' expansion.
  ScriptObject* CreateObject(ScriptType* type) override;
};

/// The screen's stick test on a stick position: outside the radius, and past the threshold
/// sideways unless the threshold is 0.
bool UiScreenStickTest(float x, float y, float radius, float threshold);

/// The axes the screen's natives read (the devices' analog inputs).
class UiScreenAxes {
 public:
  virtual ~UiScreenAxes() = default;
  virtual float AxisValue(int32_t device, int32_t axis) = 0;
};
/// The input layer's axes unless replaced (tests: ScopedService<UiScreenAxes>).
ServiceSlot<UiScreenAxes>& UiScreenAxesSlot();

std::span<const BuiltNative> UiScreenNatives();
std::span<const BuiltNative> UiBitmapNatives();
std::span<const BuiltNative> UiDebugTextNatives();
std::span<const BuiltNative> UiMenuStateNatives();

}  // namespace zyn
