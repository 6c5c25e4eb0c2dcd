/*
 * Handles four object statements and lays out the markup block. A tether or fader is built
 * directly as record bytes that grow on demand, while a markup line is kept as separate contents,
 * which AppendDynamicMarkupBlock later turns into a block with its bands. A fader line has to
 * precede its variants, because each variant finds its place from the count stored in the record.
 * An object takes at most one tether or fader record.
 */
#include "tools/packer/objects/PlacedFamilySources.h"

#include <cstddef>
#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/families/FaderFamily.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace placed_family_sources {

constexpr uint16_t kTetherFamily = 36;
constexpr uint16_t kFaderFamily = 59;
constexpr size_t kTagBytes = 8;

bool Fail(std::string* problem, const char* what) {
  *problem = what;
  return false;
}

// Grows a short record but never shrinks a longer one, then writes the tag over its start.
void PutTag(std::vector<uint8_t>& record, uint16_t family) {
  if (record.size() < kTagBytes) record.resize(kTagBytes);
  const zyn::ObjectFamilyTag tag = {0, family, zyn::ObjectFamilyTag::kTag};
  std::memcpy(record.data(), &tag, sizeof tag);
}

// Grows the record just enough for the value, and resize fills any gap with zeros: a 4-byte value
// at 12 in an 8-byte record makes it 16 bytes, with 8 to 11 zero. Copying with memcpy means `at`
// needs no alignment.
template <typename T>
void Put(std::vector<uint8_t>& record, size_t at, T value) {
  if (record.size() < at + sizeof value) record.resize(at + sizeof value);
  std::memcpy(record.data() + at, &value, sizeof value);
}

}  // namespace placed_family_sources

bool ReadPlacedFamilyObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object,
                                bool* handled, std::string* problem) {
  *handled = keyword == "markup-line" || keyword == "tether-object" || keyword == "fader" || keyword == "fader-variant";
  // False with `handled` false means the keyword belongs to someone else and `problem` is
  // untouched, so callers must look at `handled` before treating false as an error.
  if (!*handled) return false;
  if (keyword == "markup-line") {
    DynamicMarkupContents line;
    if (!(in >> line.endOffset[0] >> line.endOffset[1] >> line.endOffset[2]))
      return placed_family_sources::Fail(problem, "expected markup-line EX EY EZ MIN MAX TYPE...");
    // The loop ends when no further MIN can be read; once a MIN is there, its MAX and TYPE must
    // follow.
    for (float minimum, maximum; in >> minimum;) {
      // Read as int because >> into an int8_t takes a single character: "-1" would give the code
      // of '-' instead of -1. The range check makes the later narrowing exact.
      int type = 0;
      if (!(in >> maximum >> type) || type < -128 || type > 127)
        return placed_family_sources::Fail(problem, "expected bands MIN MAX TYPE");
      line.bands.push_back({minimum, maximum, static_cast<int8_t>(type), {}});
    }
    if (line.bands.empty()) return placed_family_sources::Fail(problem, "a markup line without slope bands");
    object->dynamicMarkup = line;
    return true;
  }
  // Comes before the check for an existing record, since a variant needs the record that the other
  // two statements refuse.
  if (keyword == "fader-variant") {
    uint32_t model = 0, flags = 0;
    if (object->record.size() < zyn::FaderRecord::kVariants)
      return placed_family_sources::Fail(problem, "a fader-variant comes after its fader line");
    if (!(in >> model >> flags) || model > 255 || !AtEnd(in))
      return placed_family_sources::Fail(problem, "expected fader-variant MODEL FLAGS");
    // The stored count doubles as the index of the next free entry: with 2 variants present, the
    // new one goes at kVariants + 2 * kVariantSize and the count becomes 3. Put extends the record
    // to fit.
    uint32_t count = 0;
    std::memcpy(&count, object->record.data() + zyn::FaderRecord::kVariantCount, sizeof count);
    const size_t entry = zyn::FaderRecord::kVariants + count * zyn::FaderRecord::kVariantSize;
    placed_family_sources::Put<uint8_t>(object->record, entry, static_cast<uint8_t>(model));
    placed_family_sources::Put<uint32_t>(object->record, entry + zyn::FaderRecord::kVariantFlags, flags);
    placed_family_sources::Put<uint32_t>(object->record, zyn::FaderRecord::kVariantCount, count + 1);
    return true;
  }
  if (!object->record.empty()) return placed_family_sources::Fail(problem, "the object has a record already");
  if (keyword == "tether-object") {
    if (!AtEnd(in)) return placed_family_sources::Fail(problem, "expected tether-object alone");
    placed_family_sources::PutTag(object->record, placed_family_sources::kTetherFamily);
    return true;
  }
  float lifetime = 0.0f;
  // Written as a negated >= so that a NaN is refused too; `lifetime < 0` would let it through.
  if (!(in >> lifetime) || !(lifetime >= 0.0f) || !AtEnd(in))
    return placed_family_sources::Fail(problem, "expected fader LIFETIME");
  placed_family_sources::PutTag(object->record, placed_family_sources::kFaderFamily);
  placed_family_sources::Put<float>(object->record, zyn::FaderRecord::kLifetime, lifetime);
  // Written even though it is zero, so the count lies inside the record when the first variant
  // line reads it.
  placed_family_sources::Put<uint32_t>(object->record, zyn::FaderRecord::kVariantCount, 0);
  return true;
}

uint32_t AppendDynamicMarkupBlock(ByteLayout& out, const DynamicMarkupContents& contents) {
  zyn::DynamicMarkupData data = {};
  data.startKind = zyn::DynamicMarkupData::kStartSegment;
  data.bandCount = static_cast<uint32_t>(contents.bands.size());
  for (int axis = 0; axis < 3; ++axis) data.endOffset[axis] = contents.endOffset[axis];
  const uint32_t at = out.Append(sizeof data);
  // The whole struct goes in before Point sets its bands word; the other way round, this write
  // would wipe the word.
  out.Put<zyn::DynamicMarkupData>(at, data);
  out.Point(at + offsetof(zyn::DynamicMarkupData, bands), out.AppendArray(contents.bands));
  return at;
}

}  // namespace packer
