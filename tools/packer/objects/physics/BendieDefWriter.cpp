/*
 * Lays out a bendie definition as one fixed BendieDef record, followed by an array of bone records
 * when the source has bones. The record's plain words are written in place by offset, and its
 * bones word is pointed at the array last, once that has been appended.
 */
#include "tools/packer/objects/physics/BendieDefWriter.h"

#include "game/physics/components/BendieDefs.h"

namespace packer {

namespace {
/// Room reserved up front: g++ 12 at -O3 misreads the first growth of an empty layout
/// (-Warray-bounds), and a definition rarely needs more.
constexpr size_t kBendieFirstBlock = 512;
}  // namespace

ByteLayout WriteBendieDef(const BendieSource& source) {
  ByteLayout out;
  out.bytes.reserve(kBendieFirstBlock);
  // An offset rather than an address, so it still names the record after the bone array makes the
  // layout grow.
  const uint32_t def = out.Append(sizeof(zyn::BendieDef));
  out.Put<uint16_t>(def + offsetof(zyn::BendieDef, touchRadius), source.touchRadius);
  // The centre is three 16-bit numbers side by side, hence the step of 2 bytes: offsets 0, 2 and 4
  // from touchCentre.
  for (uint32_t i = 0; i < 3; ++i) out.Put<int16_t>(def + offsetof(zyn::BendieDef, touchCentre) + 2 * i, source.touchCentre[i]);
  out.Put<float>(def + offsetof(zyn::BendieDef, activeDistance), source.activeDistance);
  out.Put<uint32_t>(def + offsetof(zyn::BendieDef, swaySound), source.swaySound);
  out.Put<uint32_t>(def + offsetof(zyn::BendieDef, secondSound), source.secondSound);
  out.Put<float>(def + offsetof(zyn::BendieDef, swayThreshold), source.swayThreshold);
  out.Put<uint32_t>(def + offsetof(zyn::BendieDef, boneCount), static_cast<uint32_t>(source.bones.size()));
  // Without bones the count written above is 0 and no array is appended.
  if (source.bones.empty()) return out;
  std::vector<zyn::BendieBoneDef> bones(source.bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const BendieBoneSource& s = source.bones[i];
    zyn::BendieBoneDef& b = bones[i];
    // Clears the whole record, so a field not assigned below holds zero.
    memset(&b, 0, sizeof(b));
    b.mass = s.mass;
    b.offsetGain = s.offsetGain;
    b.shearGain = s.shearGain;
    b.frequency = s.frequency;
    b.damping = s.damping;
    b.windStrength = s.windStrength;
    b.gustRate = s.gustRate;
    b.bone = s.bone;
    b.shakeThreshold = s.shakeThreshold;
    b.touchThreshold = s.touchThreshold;
    b.baseCoupling = s.baseCoupling;
    b.pushBase = s.pushBase;
    b.pushSpeedFactor = s.pushSpeedFactor;
    b.pushSpeedSquaredFactor = s.pushSpeedSquaredFactor;
    b.pushFalloffPercent = s.pushFalloffPercent;
  }
  out.Point(def + offsetof(zyn::BendieDef, bones), out.AppendArray(bones));
  return out;
}

}  // namespace packer
