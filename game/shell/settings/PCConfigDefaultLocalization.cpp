/*
 * Supplies the editor's texts by shifting an editor id to a key of the localized string table and
 * looking it up in plain or display form. When the table answers with one of its two placeholder
 * texts, a built-in English text is used instead.
 */
#include <cstring>

#include "engine/file/LocalizedText.h"
#include "game/shell/settings/PCConfigBase.h"

namespace zyn {
namespace {
// Sizes the built-in array and bounds the ids, so both change together.
constexpr int32_t kLastTextId = 62;
// Editor id 18, for example, is looked up under key 54.
constexpr int32_t kFirstLocalizedKey = 36;
constexpr const char* kInvalidText = "Invalid String ID";

// What the editor shows while the string table has no text for an id.
constexpr const char* kDefaultConfigTexts[kLastTextId + 1] = {
    "Graphics Settings", "Basic", "Advanced", "OK", "Cancel", "", "Off", "Lowest", "Low", "Normal", "High",
    "Highest", "Ultra", "Automatic", "Custom", "Anti-aliasing", "FXAA", "", "Display", "Display %d (%s)",
    "Exclusive full screen", "Full screen", "Aspect ratio", "Post-processing", "Quality", "Refresh rate", "",
    "Resolution", "", "Maximized", "Shadows", "Texture quality", "Anisotropic 16x+", "Texture filter", "Bilinear",
    "Trilinear", "Anisotropic 2x", "Anisotropic 4x", "Anisotropic 6x", "Anisotropic 10x", "V-sync", "On",
    "Adaptive", "Window size", "%d x %d (current)", "High-precision targets", "Level of detail",
    "Shadow resolution", "SSAO", "Depth of field", "Reflections", "Tessellation", "", "Brightness", "Stereo 3D",
    "Stereo depth", "Stereo strength", "", "", "Hair quality", "Detailed", "Motion blur", "Screen effects",
};

// Indexes the array unchecked; both callers reject ids outside 0 to 62 first.
std::string OrBuiltIn(const char* text, int32_t id) {
  if (strcmp(text, kOutOfTableRangeText) != 0 && strcmp(text, kInvalidStringIdText) != 0) return text;
  return kDefaultConfigTexts[id];
}
}  // namespace

std::string PCConfigDefaultLocalization::GetText(int32_t id) const {
  if (id < 0 || id > kLastTextId) return kInvalidText;
  return OrBuiltIn(GetLocalizedStringByKey(id + kFirstLocalizedKey), id);
}

// Built-in texts are returned as written, without display shaping.
std::string PCConfigDefaultLocalization::GetDisplayText(int32_t id) const {
  if (id < 0 || id > kLastTextId) return kInvalidText;
  return OrBuiltIn(GetLocalizedStringForDisplay(id + kFirstLocalizedKey), id);
}

}  // namespace zyn
