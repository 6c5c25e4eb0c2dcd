/*
 * Binds the numbered natives of the script UI types to a small set of shared functions, most of
 * which do nothing or store a constant. The screen's axis and stick natives are different: they
 * ask the service in UiScreenAxesSlot, which reads player input by default, and the stick native
 * passes the two axes on to UiScreenStickTest. Two more natives read the words of the script value
 * itself. A native gets its behaviour from its table row alone, so changing one answer means
 * pointing its row at another function.
 */
#include "game/shell/scripts/natives/UiScreenNatives.h"

#include <cmath>
#include <cstring>

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PlayerInput.h"

namespace zyn {
namespace {

constexpr const char* kPlaceholderText = "blah";
constexpr float kScreenScale = 1.0f;
// Stored as an integer result where a script expects an object, so the script sees a null one.
constexpr uint32_t kNoObject = 0;
/// The axes natives 21 to 26 read, in order.
constexpr int32_t kScreenAxes[] = {0, 1, 2, 3, 8, 9};
/// The sticks of the stick test: {x axis, y axis}.
constexpr int32_t kStickAxes[][2] = {{8, 9}, {2, 3}};

// Looks the player input up on every call and keeps no pointer to it. A device without input reads
// as 0, the same as an axis at rest.
class InputLayerAxes final : public UiScreenAxes {
 public:
  float AxisValue(int32_t device, int32_t axis) override {
    const PlayerInput* input = Input::GetPlayerInput(device);
    return input != nullptr ? input->GetAxisValue(axis) : 0.0f;
  }
};

// The last parameter is a position in kScreenAxes, not an axis number: position 4 reads axis 8.
// Going through the slot on each call lets a replaced service take effect at once.
float ScreenAxis(uint32_t n, const uint32_t* a, uint32_t which) {
  return UiScreenAxesSlot().Get().AxisValue(IntArgument(n, a, 0), kScreenAxes[which]);
}

// Leaves the result untouched, so it suits only natives whose result the script does not read.
void ScreenNothing(void*, uint32_t, const uint32_t*, void*) {}
void ScreenAnswerFalse(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }
void ScreenAnswerTrue(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, true); }
void ScreenAnswerZero(void*, uint32_t, const uint32_t*, void* result) { StoreFloatResult(result, 0.0f); }
void ScreenAnswerScale(void*, uint32_t, const uint32_t*, void* result) { StoreFloatResult(result, kScreenScale); }
void ScreenAnswerNoObject(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, kNoObject); }
void ScreenAnswerPlaceholder(void*, uint32_t, const uint32_t*, void* result) { StoreTextResult(result, kPlaceholderText); }
void ScreenAxis0(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, ScreenAxis(n, a, 0)); }
void ScreenAxis1(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, ScreenAxis(n, a, 1)); }
void ScreenAxis2(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, ScreenAxis(n, a, 2)); }
void ScreenAxis3(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, ScreenAxis(n, a, 3)); }
// From here the axis in the name and the position in kScreenAxes differ: axis 8 is at position 4
// and axis 9 at position 5.
void ScreenAxis8(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, ScreenAxis(n, a, 4)); }
void ScreenAxis9(void*, uint32_t n, const uint32_t* a, void* result) { StoreFloatResult(result, ScreenAxis(n, a, 5)); }

// Arguments are device, stick, radius and threshold. Sticks count from 1, so stick 1 reads axes 8
// and 9 and stick 2 reads axes 2 and 3. Any other number answers false before it can index
// kStickAxes.
void ScreenStickPastThreshold(void*, uint32_t n, const uint32_t* a, void* result) {
  const int32_t stick = IntArgument(n, a, 1);
  if (stick != 1 && stick != 2) {
    StoreBoolResult(result, false);
    return;
  }
  UiScreenAxes& axes = UiScreenAxesSlot().Get();
  const int32_t device = IntArgument(n, a, 0);
  const float x = axes.AxisValue(device, kStickAxes[stick - 1][0]);
  const float y = axes.AxisValue(device, kStickAxes[stick - 1][1]);
  StoreBoolResult(result, UiScreenStickTest(x, y, FloatArgument(n, a, 2), FloatArgument(n, a, 3)));
}

// The identifier is the value's first word, copied with memcpy so that self needs no particular
// alignment or type. A null self answers 0.
void ScreenMenuStateIdentifier(void* self, uint32_t, const uint32_t*, void* result) {
  int32_t word = 0;
  if (self != nullptr) std::memcpy(&word, self, sizeof word);
  StoreIntResult(result, word);
}

// Numbers 20, 28 and 29 have no row, so a row's position is not its native's number: the row at
// position 20 is native 21.
constexpr BuiltNative kScreenNatives[] = {
    {0, &ScreenNothing},          {1, &ScreenNothing},        {2, &ScreenNothing},           {3, &ScreenNothing},
    {4, &ScreenAnswerScale},      {5, &ScreenAnswerNoObject}, {6, &ScreenAnswerPlaceholder}, {7, &ScreenNothing},
    {8, &ScreenAnswerFalse},      {9, &ScreenAnswerPlaceholder}, {10, &ScreenNothing},       {11, &ScreenNothing},
    {12, &ScreenNothing},         {13, &ScreenNothing},       {14, &ScreenNothing},          {15, &ScreenNothing},
    {16, &ScreenNothing},         {17, &ScreenAnswerFalse},   {18, &ScreenAnswerTrue},       {19, &ScreenAnswerFalse},
    {21, &ScreenAxis0},           {22, &ScreenAxis1},         {23, &ScreenAxis2},            {24, &ScreenAxis3},
    {25, &ScreenAxis8},           {26, &ScreenAxis9},         {27, &ScreenStickPastThreshold},
    {30, &ScreenNothing},         {31, &ScreenNothing},       {32, &ScreenNothing},          {33, &ScreenNothing},
    {34, &ScreenNothing},         {35, &ScreenNothing},       {36, &ScreenAnswerFalse},      {37, &ScreenNothing},
    {38, &ScreenNothing},         {39, &ScreenNothing},       {40, &ScreenNothing},          {41, &ScreenNothing},
    {42, &ScreenAnswerFalse},     {43, &ScreenNothing},       {44, &ScreenAnswerFalse},      {45, &ScreenNothing},
    {46, &ScreenAnswerFalse},     {47, &ScreenNothing},       {48, &ScreenNothing},          {49, &ScreenNothing},
};

// Numbers run from 0 to 23 without a gap, and no row here reads its arguments or the value.
constexpr BuiltNative kBitmapNatives[] = {
    {0, &ScreenNothing},      {1, &ScreenNothing},      {2, &ScreenNothing},      {3, &ScreenNothing},      {4, &ScreenAnswerZero},
    {5, &ScreenAnswerZero},   {6, &ScreenAnswerZero},   {7, &ScreenNothing},      {8, &ScreenNothing},      {9, &ScreenNothing},
    {10, &ScreenNothing},     {11, &ScreenNothing},     {12, &ScreenNothing},     {13, &ScreenNothing},     {14, &ScreenNothing},
    {15, &ScreenNothing},     {16, &ScreenNothing},     {17, &ScreenAnswerFalse}, {18, &ScreenNothing},     {19, &ScreenAnswerFalse},
    {20, &ScreenAnswerFalse}, {21, &ScreenAnswerFalse}, {22, &ScreenAnswerNoObject}, {23, &ScreenNothing},
};

// A debug text's second word: the text it stores (none until stored: values start zeroed).
void ScreenStoredText(void* self, uint32_t, const uint32_t*, void* result) {
  // Copies two words, so a non-null self must point to at least 8 bytes. The second is a script
  // address and is translated before use; a null one gives the empty text, so the result is not
  // built from a null pointer.
  uint32_t words[2] = {0, 0};
  if (self != nullptr) std::memcpy(words, self, sizeof words);
  const uint8_t* text = ScriptAddress(words[1]);
  StoreTextResult(result, text != nullptr ? reinterpret_cast<const char*>(text) : "");
}

// Number 35 is the one row that looks at the value; the others do nothing or store a constant.
constexpr BuiltNative kDebugTextNatives[] = {
    {0, &ScreenNothing},      {1, &ScreenNothing},      {2, &ScreenNothing},       {3, &ScreenAnswerFalse},
    {4, &ScreenAnswerFalse},  {5, &ScreenAnswerFalse},  {6, &ScreenNothing},       {7, &ScreenNothing},
    {8, &ScreenNothing},      {9, &ScreenNothing},      {10, &ScreenNothing},      {11, &ScreenAnswerNoObject},
    {12, &ScreenAnswerZero},  {13, &ScreenNothing},     {14, &ScreenNothing},      {15, &ScreenAnswerFalse},
    {16, &ScreenAnswerFalse}, {17, &ScreenNothing},     {18, &ScreenAnswerNoObject}, {19, &ScreenNothing},
    {20, &ScreenAnswerFalse}, {21, &ScreenNothing},     {22, &ScreenNothing},      {23, &ScreenNothing},
    {24, &ScreenNothing},     {25, &ScreenNothing},     {26, &ScreenNothing},      {27, &ScreenNothing},
    {28, &ScreenAnswerFalse}, {29, &ScreenNothing},     {30, &ScreenNothing},      {31, &ScreenAnswerZero},
    {32, &ScreenAnswerZero},  {33, &ScreenAnswerZero},  {34, &ScreenNothing},      {35, &ScreenStoredText},
};

constexpr BuiltNative kMenuStateNatives[] = {{0, &FirstWordEqualsNative}, {1, &ScreenMenuStateIdentifier}};

}  // namespace

// The expansion is built from the screen, so the screen has to exist first. The caller receives
// the new object as a raw pointer.
ScriptObject* UiScreenNativeType::CreateObject(ScriptType* type) {
  auto* screen = new NsUIScreen(type);
  screen->SetExpansion(new NeCoreBase(screen));
  return screen;
}

// Squares are compared, which avoids a square root and makes the radius's sign irrelevant. A stick
// exactly on the circle passes. Only x is held against the threshold: at (0.3, 0.9) with radius
// 0.5 and threshold 0.5 the stick is outside the circle, as 0.25 <= 0.9, yet the answer is false
// because 0.3 < 0.5. With radius and threshold both 0 even a centred stick passes.
bool UiScreenStickTest(float x, float y, float radius, float threshold) {
  if (radius * radius > x * x + y * y) return false;
  if (threshold == 0.0f) return true;
  // The threshold's sign does not choose a side: -0.5 and 0.5 both accept x at or beyond 0.5
  // either way.
  const float t = std::fabs(threshold);
  if (t > 1.0f) return false;
  return x >= t || x <= -t;
}

// Both statics are built on the first call, in this order because the slot is given the input
// object. Later calls return the same slot, so a replacement made through it is seen by the axis
// and stick natives alike.
ServiceSlot<UiScreenAxes>& UiScreenAxesSlot() {
  static InputLayerAxes input;
  static ServiceSlot<UiScreenAxes> slot(input, ServiceDefault::kReal);
  return slot;
}

// These spans view constant tables with static storage, so callers may keep them without copying.
std::span<const BuiltNative> UiScreenNatives() { return kScreenNatives; }
std::span<const BuiltNative> UiBitmapNatives() { return kBitmapNatives; }
std::span<const BuiltNative> UiDebugTextNatives() { return kDebugTextNatives; }
std::span<const BuiltNative> UiMenuStateNatives() { return kMenuStateNatives; }

}  // namespace zyn
