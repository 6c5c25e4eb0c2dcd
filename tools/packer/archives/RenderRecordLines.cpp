/*
 * Parses the screen-effect and light-rig lines of a general bank source and stores their values in
 * the bank. ReadRenderRecordLine picks a branch by keyword, reads the whole line into locals and
 * changes the bank only once everything has passed, so a rejected line leaves it as it was. The
 * rig lines write into raw byte buffers laid out like the engine's structs, which are allocated
 * zeroed when the first line needs them. Rig lines may come in any order, and a repeated one
 * overwrites the earlier values.
 */
#include "tools/packer/archives/RenderRecordLines.h"

#include <cstddef>
#include <cstring>

#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/world/lights/LightRecord.h"
#include "game/render/screen/DynamicLightRig.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

constexpr uint32_t kFirstScreenEffectWord = 4124;
// The last word starts four bytes before the end, so that a whole uint32_t still fits.
constexpr uint32_t kLastScreenEffectWord = zyn::kRenderRecordScreenEffectsEnd - sizeof(uint32_t);
constexpr uint32_t kRigLightFields = 6;

// Writes sizeof(T) bytes, so the argument's type must have the width of the target field. The
// vector has to be sized beforehand; memcpy makes unaligned offsets fine.
template <class T>
void PutRecordValue(std::vector<uint8_t>& bytes, size_t offset, const T& value) {
  memcpy(bytes.data() + offset, &value, sizeof(value));
}

// Where a light record's field lies in a descriptor's settings (from the record's byte 164).
size_t RigSettingsOffset(size_t recordOffset) {
  // Rebases a record offset onto the settings: a field at record byte 168 lies 4 bytes into them.
  // Fields before kSettingsOffset have no place in a descriptor and must not be passed.
  return offsetof(zyn::RigLightDescriptor, settings) + recordOffset - zyn::RigLightDescriptor::kSettingsOffset;
}

// Wants exactly `count` floats and then the end of the line. On failure some values may already be
// filled in, which is why callers pass local arrays.
bool ReadRecordFloats(std::istringstream& in, float* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (!ReadFloat(in, &values[i])) return false;
  return AtEnd(in);
}

// An empty vector means that no view line has been read yet. Later lines get the same buffer back,
// so each keeps the fields the others have set.
std::vector<uint8_t>& RigView(GeneralBankSource* bank) {
  if (bank->rigView.empty()) bank->rigView.assign(sizeof(zyn::RigViewSettings), 0);
  return bank->rigView;
}

bool ReadRigLight(std::istringstream& in, GeneralBankSource* bank, std::string* problem) {
  const std::string usage = "expected rig-light INDEX RX RY RZ PX PY PZ TYPE RADIUS INTENSITY R G B";
  uint32_t index = 0;
  float placement[kRigLightFields];
  // Limited to 0-255 on reading but held as 32 bits, because PutRecordValue then fills four bytes
  // of the record's type.
  int32_t type = 0;
  float radius = 0.0f, intensity = 0.0f;
  uint8_t colour[3] = {};
  // This bound keeps every later write inside the buffer of kRigLightCount descriptors.
  if (!Read(in, &index, 0, zyn::kRigLightCount - 1)) return Fail(problem, usage);
  for (float& value : placement)
    if (!ReadFloat(in, &value)) return Fail(problem, usage);
  if (!Read(in, &type, 0, 0xFF) || !ReadFloat(in, &radius) || !ReadFloat(in, &intensity)) return Fail(problem, usage);
  for (uint8_t& channel : colour)
    if (!Read(in, &channel, 0, 0xFF)) return Fail(problem, usage);
  if (!AtEnd(in)) return Fail(problem, usage);
  // All lights are allocated together; those that no line names stay zero.
  if (bank->rigLights.empty()) bank->rigLights.assign(zyn::kRigLightCount * sizeof(zyn::RigLightDescriptor), 0);
  const size_t at = index * sizeof(zyn::RigLightDescriptor);
  std::vector<uint8_t>& bytes = bank->rigLights;
  // The six floats open the descriptor in line order: RX at byte 0, PX (i = 3) at byte 12.
  for (uint32_t i = 0; i < kRigLightFields; ++i) PutRecordValue(bytes, at + i * sizeof(float), placement[i]);
  PutRecordValue(bytes, at + RigSettingsOffset(offsetof(zyn::LightRecord, type)), type);
  PutRecordValue(bytes, at + RigSettingsOffset(offsetof(zyn::LightRecord, radius)), radius);
  PutRecordValue(bytes, at + RigSettingsOffset(offsetof(zyn::LightRecord, intensity)), intensity);
  memcpy(bytes.data() + at + RigSettingsOffset(offsetof(zyn::LightRecord, colour)), colour, sizeof(colour));
  return true;
}

}  // namespace

// Must list the same keywords as ReadRenderRecordLine handles: one added only here would be parsed
// there as rig-view.
bool IsRenderRecordLine(const std::string& keyword) {
  return keyword == "render-material" || keyword == "offscreen-alpha-depth" || keyword == "rig-light" ||
         keyword == "rig-glow" || keyword == "rig-blur" || keyword == "rig-thresholds" || keyword == "rig-view";
}

bool ReadRenderRecordLine(const std::string& keyword, std::istringstream& in, GeneralBankSource* bank,
                          std::string* problem) {
  using View = zyn::RigViewSettings;
  if (keyword == "render-material") {
    RenderRecordMaterial material{};
    // The range alone is not enough: 4126 lies inside it but is no multiple of 4 and is refused,
    // while 4128 passes. Material id 0 is refused as well.
    const bool read = Read(in, &material.offset, kFirstScreenEffectWord, kLastScreenEffectWord) &&
                      material.offset % sizeof(uint32_t) == 0 && Read(in, &material.materialId, 1, 0xFFFFFFFF) &&
                      AtEnd(in);
    bool taken = false;
    // Two materials at the same offset would compete for one word, so a repeated offset is an
    // error rather than an overwrite.
    for (const RenderRecordMaterial& other : bank->screenEffectMaterials) taken = taken || other.offset == material.offset;
    if (!read || taken)
      return Fail(problem, "expected render-material OFFSET MATERIAL with a word offset of 4124 to 7680, once each");
    bank->screenEffectMaterials.push_back(material);
    return true;
  }
  if (keyword == "offscreen-alpha-depth") {
    float values[2];
    if (!ReadRecordFloats(in, values, 2)) return Fail(problem, "expected offscreen-alpha-depth SCALE RANGE");
    bank->offscreenDepthScale = values[0];
    bank->offscreenDepthRange = values[1];
    return true;
  }
  if (keyword == "rig-light") return ReadRigLight(in, bank, problem);
  if (keyword == "rig-glow") {
    // Kept as one byte, since PutRecordValue takes the width it writes from this type.
    uint8_t on = 0;
    float weights[View::kLevels];
    if (!Read(in, &on, 0, 1) || !ReadRecordFloats(in, weights, View::kLevels)) return Fail(problem, "expected rig-glow ON W1 W2 W3");
    std::vector<uint8_t>& view = RigView(bank);
    PutRecordValue(view, offsetof(View, glowOn), on);
    for (uint32_t k = 0; k < View::kLevels; ++k) PutRecordValue(view, offsetof(View, glowWeights) + k * sizeof(float), weights[k]);
    return true;
  }
  if (keyword == "rig-blur" || keyword == "rig-thresholds") {
    float values[2 * View::kLevels];
    if (!ReadRecordFloats(in, values, 2 * View::kLevels))
      return Fail(problem, keyword == "rig-blur" ? "expected rig-blur WIDTH1 FACTOR1 WIDTH2 FACTOR2 WIDTH3 FACTOR3"
                                                 : "expected rig-thresholds S1 E1 S2 E2 S3 E3");
    std::vector<uint8_t>& view = RigView(bank);
    // Both keywords bring three pairs but store them differently: blur splits them into two
    // arrays, thresholds stay interleaved. For k = 1, values[2] and values[3] go to the second
    // width and second factor, or to bytes 8 and 12 of the thresholds.
    for (uint32_t k = 0; k < View::kLevels; ++k) {
      if (keyword == "rig-blur") {
        PutRecordValue(view, offsetof(View, blurWidths) + k * sizeof(float), values[2 * k]);
        PutRecordValue(view, offsetof(View, blurFactors) + k * sizeof(float), values[2 * k + 1]);
      } else {
        PutRecordValue(view, offsetof(View, thresholds) + k * 2 * sizeof(float), values[2 * k]);
        PutRecordValue(view, offsetof(View, thresholds) + (k * 2 + 1) * sizeof(float), values[2 * k + 1]);
      }
    }
    return true;
  }
  // Reached by whatever keyword matched no branch above, so callers have to ask IsRenderRecordLine
  // first.
  float values[3];  // rig-view
  if (!ReadRecordFloats(in, values, 3)) return Fail(problem, "expected rig-view LANE2 DIVISOR REGISTER7W");
  std::vector<uint8_t>& view = RigView(bank);
  PutRecordValue(view, offsetof(View, downsampleLane2), values[0]);
  PutRecordValue(view, offsetof(View, downsampleDivisor), values[1]);
  PutRecordValue(view, offsetof(View, register7W), values[2]);
  return true;
}

}  // namespace packer
