/*
 * Moves a GraphicsSettings record to and from the settings store, driven by one table that gives
 * each value's stored name, kind and byte offset. Loading starts from the defaults, overlays what
 * the store holds, repairs values out of range and lets the benchmark ini have the last word.
 * Saving walks the same table inside one batch. A separate function lists the main settings as
 * readable text and does not use the table.
 */
#include "game/shell/settings/GraphicsSettingsStore.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "game/shell/settings/BenchmarkIni.h"

namespace zyn {
namespace {

// The kind decides both the field's type in memory and its form in the store. Float and Placement
// are stored as raw bytes, the others as 32-bit words. Contrast is a float kept as whole
// thousandths, and ReadOnlyInt32 is loaded but not written back.
enum class ValueKind { Bool, Int32, UInt16, UInt8, Float, Contrast, Placement, ReadOnlyInt32 };

// The kind must agree with the real type of the field at the offset, since the compiler cannot
// check one against the other.
struct StoredValue {
  const char* name;
  ValueKind kind;
  size_t offset;
};

#define VALUE(name, kind, field) {name, ValueKind::kind, offsetof(GraphicsSettings, field)}
// The items sit in a nested struct, so the offset is that of the quality block plus that of the
// item inside it.
#define QUALITY(name, kind, field) \
  {name, ValueKind::kind, offsetof(GraphicsSettings, quality) + offsetof(QualitySettings, field)}
// A new stored setting needs just a row here, as load and save both walk the table. Changing a
// name cuts the field off from values already stored, and it then loads as its default.
// "TextureQuality" holds the mip bias itself, not the ini's scale: the ini's 4 is -2 here. Fields
// without a row, such as loop and multisampleCount, are not stored.
constexpr StoredValue kStoredValues[] = {
    VALUE("RenderAPI", Int32, renderApi),
    VALUE("FullscreenWidth", UInt16, fullscreenWidth),
    VALUE("FullscreenHeight", UInt16, fullscreenHeight),
    VALUE("FullscreenRefreshRate", UInt8, fullscreenRefreshRate),
    VALUE("Fullscreen", Bool, fullscreen),
    VALUE("ExclusiveFullscreen", Bool, exclusiveFullscreen),
    VALUE("WindowPlacement", Placement, placement),
    VALUE("AspectRatio", Int32, aspectRatio),
    VALUE("VSyncMode", Int32, vsyncMode),
    VALUE("Brightness", Float, brightness),
    VALUE("Contrast", Contrast, contrast),
    VALUE("EnableGDI_Cursor", Bool, gdiCursor),
    VALUE("EnableMotionBlur", Bool, motionBlur),
    VALUE("EnableScreenEffects", Bool, screenEffects),
    QUALITY("TextureQuality", Int32, textureMipBias),
    QUALITY("BestTextureFilter", Int32, bestTextureFilter),
    QUALITY("HairQuality", Int32, hairQuality),
    QUALITY("EnablePostProcess", Bool, postProcess),
    QUALITY("EnableHighPrecisionRT", Bool, highPrecisionTargets),
    QUALITY("EnableTessellation", Bool, tessellation),
    QUALITY("AntiAliasingMode", Int32, antiAliasingMode),
    QUALITY("ShadowMode", Int32, shadowMode),
    QUALITY("LODScale", Int32, lodScale),
    QUALITY("ShadowResolution", Int32, shadowResolution),
    QUALITY("SSAOMode", Int32, ssaoMode),
    QUALITY("DOFQuality", Int32, dofQuality),
    QUALITY("ReflectionQuality", Int32, reflectionQuality),
    VALUE("DisablePureDevice", Bool, disablePureDevice),
    VALUE("UseRefDevice", Bool, useReferenceDevice),
    VALUE("UseFPUPreserve", Bool, useFpuPreserve),
    VALUE("DisableDriverManagement", Bool, disableDriverManagement),
    VALUE("DisableDynamicTextures", Bool, disableDynamicTextures),
    VALUE("DisableNonPow2Textures", Bool, disableNonPow2Textures),
    VALUE("DisableHardwareShadowMaps", Bool, disableHardwareShadowMaps),
    VALUE("AtiForceFetch4", Bool, atiFetch4),
    VALUE("DisableNullRenderTargets", Bool, disableNullRenderTargets),
    VALUE("PrecreateShaders", Bool, precreateShaders),
    VALUE("MultiCoreFlushMode", ReadOnlyInt32, multiCoreFlushMode),
    VALUE("AdapterId", Int32, adapterId),
    VALUE("DX11AdapterId", Int32, d3d11AdapterId),
    VALUE("DX11OutputId", Int32, d3d11OutputId),
    VALUE("StereoEnabled", Bool, stereo),
    VALUE("StereoDepth", Float, stereoDepth),
    VALUE("StereoStrength", Float, stereoStrength),
};
#undef QUALITY
#undef VALUE

// T has to be the field's own type: a wider one would also read or overwrite the bytes of its
// neighbours.
template <typename T>
T& Field(GraphicsSettings* settings, size_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(settings) + offset);
}
template <typename T>
const T& Field(const GraphicsSettings& settings, size_t offset) {
  return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&settings) + offset);
}

// A value that is missing or cannot be read leaves its field untouched, so the default set by
// LoadGraphicsSettings stays. The kinds stored as bytes are dealt with first and return; the rest
// share the one word read between the two switches.
void ReadValue(const platform::SettingsFile& store, const char* key, const StoredValue& value,
               GraphicsSettings* settings) {
  uint32_t word = 0;
  switch (value.kind) {
    case ValueKind::Float: {
      // Read into a local first, so the field changes only after a successful read.
      float number;
      if (store.ReadBinary(key, value.name, &number, sizeof(number))) Field<float>(settings, value.offset) = number;
      return;
    }
    case ValueKind::Placement: {
      WindowPlacement placement;
      if (store.ReadBinary(key, value.name, &placement, sizeof(placement))) {
        Field<WindowPlacement>(settings, value.offset) = placement;
      }
      return;
    }
    default:
      break;
  }
  if (!store.ReadDword(key, value.name, &word)) return;
  switch (value.kind) {
    // Any nonzero word becomes true; the comparison keeps other bit patterns out of the bool.
    case ValueKind::Bool: Field<bool>(settings, value.offset) = word != 0; break;
    case ValueKind::Int32:
    case ValueKind::ReadOnlyInt32: Field<int32_t>(settings, value.offset) = static_cast<int32_t>(word); break;
    // Only the low 16 bits are kept, so a stored 66816 loads as 1280.
    case ValueKind::UInt16: Field<uint16_t>(settings, value.offset) = static_cast<uint16_t>(word); break;
    case ValueKind::UInt8: Field<uint8_t>(settings, value.offset) = static_cast<uint8_t>(word); break;
    case ValueKind::Contrast:
      // The word is made signed before scaling, so 0xFFFFFFFF counts as -1 and ends at 0; read as
      // unsigned it would end at 1. A stored 500 gives 0.5.
      Field<float>(settings, value.offset) = std::clamp(static_cast<float>(static_cast<int32_t>(word)) * 0.001f, 0.0f, 1.0f);
      break;
    default: break;
  }
}

// The counterpart of ReadValue; the two must use the same form for each kind, or a saved value
// would not load again.
bool WriteValue(platform::SettingsFile& store, const char* key, const StoredValue& value,
                const GraphicsSettings& settings) {
  switch (value.kind) {
    case ValueKind::Bool: return store.WriteDword(key, value.name, Field<bool>(settings, value.offset) ? 1 : 0);
    case ValueKind::Int32:
      return store.WriteDword(key, value.name, static_cast<uint32_t>(Field<int32_t>(settings, value.offset)));
    case ValueKind::UInt16: return store.WriteDword(key, value.name, Field<uint16_t>(settings, value.offset));
    case ValueKind::UInt8: return store.WriteDword(key, value.name, Field<uint8_t>(settings, value.offset));
    // Raw bytes bring the float back exactly, while contrast below loses what is finer than a
    // thousandth: 0.1234 is stored as 123 and loads as 0.123.
    case ValueKind::Float:
      return store.WriteBinary(key, value.name, &Field<float>(settings, value.offset), sizeof(float));
    case ValueKind::Contrast:
      return store.WriteDword(key, value.name,
                              static_cast<uint32_t>(static_cast<int32_t>(Field<float>(settings, value.offset) * 1000.0f)));
    case ValueKind::Placement:
      return store.WriteBinary(key, value.name, &Field<WindowPlacement>(settings, value.offset),
                               sizeof(WindowPlacement));
    // Reports success without writing, so whatever the store holds under this name is left alone.
    case ValueKind::ReadOnlyInt32: return true;
  }
  return true;
}

// The 64-bit parameter takes every type passed to it without loss; flags come out as 0 or 1.
void AppendLine(std::string* text, const char* name, int64_t value) {
  *text += name;
  *text += " = ";
  *text += std::to_string(value);
  *text += "\r\n";
}

// Turns a fraction into a whole number for AppendLine, dropping what is left: 0.5 becomes 500.
int64_t Thousandths(float value) { return static_cast<int64_t>(value * 1000.0f); }
}  // namespace

// The result tells whether the key existed, not whether the ini was read; that is reported through
// benchmarkIniFailed. The ini is applied after the stored values and their repair, so its entries
// win.
bool LoadGraphicsSettings(const platform::SettingsFile& store, const char* key, const char* benchmarkIniPath,
                          GraphicsSettings* settings, bool* benchmarkIniFailed) {
  *settings = GraphicsSettings();
  const bool found = store.KeyExists(key);
  if (found) {
    for (const StoredValue& value : kStoredValues) ReadValue(store, key, value, settings);
    // Brightness is stored as raw bytes and can hold any number: 2.5 is brought down to 1.7.
    settings->brightness = std::clamp(settings->brightness, 0.7f, 1.7f);
    if (!(settings->brightness >= 0.7f)) settings->brightness = 1.0f;  // a stored NaN passes clamp
    QualitySettings& quality = settings->quality;
    // The unsigned comparison also catches negative numbers, so both -1 and 4 become 1.
    if (static_cast<uint32_t>(quality.antiAliasingMode) > 3) quality.antiAliasingMode = 1;
    if (quality.shadowMode != 0 && quality.shadowMode != 2) quality.shadowMode = 1;
    // A scale out of range takes the middle value instead of the nearest end: 7 becomes 2, not 4.
    if (static_cast<uint32_t>(quality.lodScale) > 4) quality.lodScale = 2;
    // NaN is the one value that does not equal itself, which is what the test below relies on;
    // ordinary numbers are clamped, so 1.4 becomes 1.
    for (float* unit : {&settings->stereoDepth, &settings->stereoStrength}) {
      *unit = *unit == *unit ? std::clamp(*unit, 0.0f, 1.0f) : 0.5f;  // NaN takes the default
    }
  }
  // Also on a first run, when nothing is stored yet: the ini describes the whole run.
  const bool iniRead = LoadBenchmarkIni(benchmarkIniPath, settings);
  // The pointer may be null when the caller does not need to know. After a failed ini the stored
  // or default settings remain in force.
  if (benchmarkIniFailed != nullptr) *benchmarkIniFailed = !iniRead;
  return found;
}

bool SaveGraphicsSettings(platform::SettingsFile& store, const char* key, const GraphicsSettings& settings) {
  // Skipping counts as success. A benchmark run with loop set does go on and save.
  if (settings.benchmark && !settings.loop) return true;  // a timed run never changes what is stored
  store.BeginBatch();
  for (const StoredValue& value : kStoredValues) WriteValue(store, key, value, settings);
  // The caller gets the outcome of the batch as a whole.
  return store.EndBatch();
}

// Adds to the end of the text and keeps what is already there, so the caller can put other
// sections before it.
void AppendQualitySettingsText(const GraphicsSettings& settings, std::string* text) {
  const QualitySettings& quality = settings.quality;
  *text += "Quality settings:\r\n\r\n";
  AppendLine(text, "RenderAPI", settings.renderApi);
  AppendLine(text, "Fullscreen", settings.fullscreen);
  AppendLine(text, "ExclusiveFullscreen", settings.exclusiveFullscreen);
  AppendLine(text, "AspectRatio", settings.aspectRatio);
  // Fractions are listed in thousandths, so a brightness of 1.0 reads 1000, although the store
  // keeps that value as a raw float.
  AppendLine(text, "Brightness", Thousandths(settings.brightness));
  AppendLine(text, "Contrast", Thousandths(settings.contrast));
  AppendLine(text, "VSyncMode", settings.vsyncMode);
  AppendLine(text, "FullscreenWidth", settings.fullscreenWidth);
  AppendLine(text, "FullscreenHeight", settings.fullscreenHeight);
  AppendLine(text, "FullscreenRefreshRate", settings.fullscreenRefreshRate);
  AppendLine(text, "AdapterId", settings.adapterId);
  AppendLine(text, "DX11AdapterId", settings.d3d11AdapterId);
  AppendLine(text, "DX11OutputId", settings.d3d11OutputId);
  AppendLine(text, "StereoEnabled", settings.stereo);
  AppendLine(text, "StereoDepth", Thousandths(settings.stereoDepth));
  AppendLine(text, "StereoStrength", Thousandths(settings.stereoStrength));
  // Shown on the ini's scale and not as stored: a bias of -2 reads 4 and a bias of 2 reads 0. The
  // 64-bit subtraction cannot overflow, whatever the bias.
  AppendLine(text, "TextureQuality", 2 - int64_t{quality.textureMipBias});
  AppendLine(text, "BestTextureFilter", quality.bestTextureFilter);
  AppendLine(text, "HairQuality", quality.hairQuality);
  AppendLine(text, "AntiAliasingMode", quality.antiAliasingMode);
  AppendLine(text, "ShadowMode", quality.shadowMode);
  AppendLine(text, "ShadowResolution", quality.shadowResolution);
  AppendLine(text, "SSAOMode", quality.ssaoMode);
  AppendLine(text, "DOFQuality", quality.dofQuality);
  AppendLine(text, "ReflectionQuality", quality.reflectionQuality);
  AppendLine(text, "LODScale", quality.lodScale);
  AppendLine(text, "EnablePostProcess", quality.postProcess);
  AppendLine(text, "EnableMotionBlur", settings.motionBlur);
  AppendLine(text, "EnableScreenEffects", settings.screenEffects);
  AppendLine(text, "EnableHighPrecisionRT", quality.highPrecisionTargets);
  AppendLine(text, "EnableTessellation", quality.tessellation);
  AppendLine(text, "EnableGDI_Cursor", settings.gdiCursor);
  *text += "\r\n\r\n";
}

}  // namespace zyn
