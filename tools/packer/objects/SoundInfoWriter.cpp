/*
 * Converts sound settings from text statements into a SoundInfoSource, and from there into the
 * relocatable GlobalSoundInfo record. ReadSoundInfoLine is called once per statement and gathers
 * values in the source: list statements add to it, single settings overwrite. SoundInfoRecord then
 * lays out the header first and appends each array behind it, noting a pointer from the header for
 * each array that has elements. Positions are kept as offsets throughout, since the byte buffer
 * can move while it grows.
 */
#include "tools/packer/objects/SoundInfoWriter.h"

#include <istream>
#include <sstream>

#include "engine/sound/GlobalSoundInfo.h"

namespace packer {

namespace {

constexpr uint32_t kEffectBlockBytes = zyn::kSoundEffectParameterBytes;
// Parameters are four-byte floats, so the block size divided by 4 is how many fit.
constexpr size_t kMaxEffectParameters = kEffectBlockBytes / 4;

// Returns false so that a parser can set the problem and leave in a single return statement.
bool RefuseLine(std::string* problem, const std::string& text) {
  *problem = text;
  return false;
}

}  // namespace

ByteLayout SoundInfoRecord(const SoundInfoSource& info) {
  ByteLayout out;
  const uint32_t header = out.Append(sizeof(zyn::GlobalSoundInfo), true);
  const auto count = static_cast<uint32_t>(info.entries.size());
  out.Put<uint32_t>(header + offsetof(zyn::GlobalSoundInfo, entryCount), count);
  // All entries are reserved in one run before any name or effect block is appended, which keeps
  // entry i at entries + i * sizeof(SoundMixEntry).
  const uint32_t entries = out.Append(sizeof(zyn::SoundMixEntry) * count, true);
  // An empty table gets a count of 0 and no relocation.
  if (count != 0) out.Point(header + offsetof(zyn::GlobalSoundInfo, entries), entries);
  const zyn::SoundProperties unset = zyn::UnsetSoundProperties();
  for (uint32_t i = 0; i < count; ++i) {
    const SoundMixEntrySource& source = info.entries[i];
    zyn::SoundMixEntry entry{};
    // The values from the source go into `configured` only; `live` starts from the defaults.
    entry.live = zyn::kDefaultSoundParams;
    entry.configured = {source.volume, source.pitch, source.levelTwo, source.levelThree, source.flags};
    entry.configuredProps = unset;
    entry.baseProps = unset;
    // The first entry is the root of the mix tree. Its parent is forced to -1 because the source's
    // default of 0 would make it its own parent.
    entry.parent = i == 0 ? -1 : source.parent;
    entry.effect.kind = source.effectKind;
    const uint32_t at = entries + i * static_cast<uint32_t>(sizeof(zyn::SoundMixEntry));
    // Pointer words are filled by the relocations below; the rest goes in as it stands.
    memcpy(out.bytes.data() + at, &entry, sizeof(entry));
    out.Point(at + offsetof(zyn::SoundMixEntry, name), out.AppendText(source.name));
    if (source.effectKind != 0) {
      // The block has its full size however many parameters were given. Three parameters fill
      // bytes 0 to 11, and any beyond the capacity are dropped.
      const uint32_t block = out.Append(kEffectBlockBytes);
      for (size_t p = 0; p < source.effectParameters.size() && p < kMaxEffectParameters; ++p) {
        out.Put<float>(block + static_cast<uint32_t>(p) * 4, source.effectParameters[p]);
      }
      // The pointer word sits in a struct nested in the entry, so its place is the sum of both
      // member offsets.
      out.Point(at + offsetof(zyn::SoundMixEntry, effect) + offsetof(zyn::SoundEffectBlock, parameters), block);
    }
  }
  const uint32_t defaults = header + offsetof(zyn::GlobalSoundInfo, defaults);
  const zyn::SoundMixDefaults mixDefaults{{info.options[0], info.options[1], info.options[2]}, info.special,
                                          info.defaultEntry};
  memcpy(out.bytes.data() + defaults, &mixDefaults, sizeof(mixDefaults));
  // Counts and pointers are parallel arrays of four-byte words: list 1 has its count 4 bytes into
  // muteCounts and its pointer 4 bytes into muteLists.
  for (uint32_t list = 0; list < 2; ++list) {
    out.Put<uint32_t>(header + offsetof(zyn::GlobalSoundInfo, muteCounts) + list * 4,
                      static_cast<uint32_t>(info.muteLists[list].size()));
    if (!info.muteLists[list].empty()) {
      out.Point(header + offsetof(zyn::GlobalSoundInfo, muteLists) + list * 4, out.AppendArray(info.muteLists[list]));
    }
  }
  const auto groups = static_cast<uint32_t>(info.pauseGroups.size());
  out.Put<uint32_t>(header + offsetof(zyn::GlobalSoundInfo, pauseGroupCount), groups);
  if (groups != 0) {
    // The group table is reserved before the entry lists, so the lists land behind it and do not
    // split it.
    const uint32_t table = out.Append(sizeof(zyn::SoundPauseGroup) * groups);
    out.Point(header + offsetof(zyn::GlobalSoundInfo, pauseGroups), table);
    for (uint32_t g = 0; g < groups; ++g) {
      const uint32_t at = table + g * static_cast<uint32_t>(sizeof(zyn::SoundPauseGroup));
      out.Put<int32_t>(at + offsetof(zyn::SoundPauseGroup, key), info.pauseGroups[g].key);
      out.Put<uint32_t>(at + offsetof(zyn::SoundPauseGroup, count),
                        static_cast<uint32_t>(info.pauseGroups[g].entries.size()));
      if (!info.pauseGroups[g].entries.empty()) {
        out.Point(at + offsetof(zyn::SoundPauseGroup, entries), out.AppendArray(info.pauseGroups[g].entries));
      }
    }
  }
  for (uint32_t i = 0; i < 15; ++i) out.Put<float>(header + offsetof(zyn::GlobalSoundInfo, reverb) + i * 4, info.reverb[i]);
  for (uint32_t i = 0; i < 2; ++i) {
    out.Put<float>(header + offsetof(zyn::GlobalSoundInfo, listenerLevels) + i * 4, info.listenerLevels[i]);
    out.Put<float>(header + offsetof(zyn::GlobalSoundInfo, contactThresholds) + i * 4, info.contactThresholds[i]);
  }
  for (uint32_t i = 0; i < 6; ++i) out.Put<float>(header + offsetof(zyn::GlobalSoundInfo, listener) + i * 4, info.listener[i]);
  out.Put<uint32_t>(header + offsetof(zyn::GlobalSoundInfo, reverbPresetCount), static_cast<uint32_t>(info.reverbPresets.size()));
  if (!info.reverbPresets.empty()) {
    // Presets lie flat, one after another. At 15 floats each, float 2 of preset 1 is at (15 + 2) *
    // 4 = 68 bytes.
    const uint32_t presets = out.Append(info.reverbPresets.size() * sizeof(info.reverbPresets[0]));
    out.Point(header + offsetof(zyn::GlobalSoundInfo, reverbPresets), presets);
    for (size_t p = 0; p < info.reverbPresets.size(); ++p) {
      for (uint32_t i = 0; i < zyn::kReverbFloats; ++i) {
        out.Put<float>(presets + static_cast<uint32_t>((p * zyn::kReverbFloats + i) * sizeof(float)), info.reverbPresets[p][i]);
      }
    }
  }
  out.Put<uint32_t>(header + offsetof(zyn::GlobalSoundInfo, menuSoundCount), static_cast<uint32_t>(info.menuSounds.size()));
  if (!info.menuSounds.empty()) {
    out.Point(header + offsetof(zyn::GlobalSoundInfo, menuSounds), out.AppendArray(info.menuSounds));
  }
  out.Put<uint32_t>(header + offsetof(zyn::GlobalSoundInfo, barkGroupCount), static_cast<uint32_t>(info.barkGroups.size()));
  // The definition size is stored even when there are no groups.
  out.Put<uint32_t>(header + offsetof(zyn::GlobalSoundInfo, barkGroupSize), zyn::kBarkGroupDefinitionSize);
  if (!info.barkGroups.empty()) {
    const uint32_t groups = out.Append(info.barkGroups.size() * zyn::kBarkGroupDefinitionSize);
    out.Point(header + offsetof(zyn::GlobalSoundInfo, barkGroups), groups);
    for (size_t g = 0; g < info.barkGroups.size(); ++g) {
      const SoundBarkGroupSource& source = info.barkGroups[g];
      // Groups are spaced by kBarkGroupDefinitionSize, and the fields below go to fixed byte
      // positions within each one.
      const auto at = static_cast<uint32_t>(groups + g * zyn::kBarkGroupDefinitionSize);
      out.Put<uint32_t>(at, source.maxActive);
      out.Put<float>(at + 4, source.coolDown);
      out.Put<uint32_t>(at + 8, source.priority);
      out.Point(at + zyn::kBarkGroupNameAt, out.AppendText(source.name));
      out.Put<float>(at + 16, source.queueTime);
    }
  }
  return out;
}

// The keyword has already been taken off the line, so `in` starts at the first argument.
bool ReadSoundInfoLine(const std::string& keyword, std::istream& in, SoundInfoSource* info, std::string* problem) {
  // Tries to read one more word, so trailing blanks count as the end and any other text does not.
  auto atEnd = [&] {
    std::string rest;
    return !(in >> rest);
  };
  // Reads until extraction fails, then uses eof to tell the end of the line from a bad word. "3 5"
  // gives true; "3 5 x" stores 3 and 5, stops at x and gives false. An empty list is accepted.
  auto readInts = [&](std::vector<int32_t>* values) {
    int32_t value = 0;
    while (in >> value) values->push_back(value);
    return in.eof();
  };
  if (keyword == "entry") {
    SoundMixEntrySource entry;
    if (!(in >> entry.name >> entry.parent >> entry.volume)) return RefuseLine(problem, "expected entry NAME PARENT VOLUME");
    // The nesting follows the order of the optional arguments: an effect kind needs a pitch before
    // it, and parameters need a kind.
    if (in >> entry.pitch) {
      if (in >> entry.effectKind) {
        float value = 0.0f;
        while (in >> value) entry.effectParameters.push_back(value);
      }
    }
    // Checked before the push, so a refused entry does not shift the indexes of later ones, which
    // parents and mute lists refer to.
    if (entry.effectParameters.size() > kMaxEffectParameters) return RefuseLine(problem, "at most eight effect parameters");
    info->entries.push_back(entry);
    return true;
  }
  if (keyword == "options") {
    return (in >> info->options[0] >> info->options[1] >> info->options[2]) && atEnd()
               ? true
               : RefuseLine(problem, "expected options O1 O2 O3");
  }
  if (keyword == "special") return (in >> info->special) && atEnd() ? true : RefuseLine(problem, "expected special N");
  if (keyword == "default") return (in >> info->defaultEntry) && atEnd() ? true : RefuseLine(problem, "expected default N");
  if (keyword == "mute") {
    int32_t list = 0;
    // Lists are numbered 1 and 2 in the source but stored at 0 and 1.
    if (!(in >> list) || list < 1 || list > 2) return RefuseLine(problem, "expected mute 1|2 ENTRY...");
    return readInts(&info->muteLists[list - 1]) ? true : RefuseLine(problem, "expected mute entries");
  }
  if (keyword == "pause-group") {
    SoundPauseGroupSource group;
    // A key without entries is a valid, empty group.
    if (!(in >> group.key) || !readInts(&group.entries)) return RefuseLine(problem, "expected pause-group KEY ENTRY...");
    info->pauseGroups.push_back(group);
    return true;
  }
  if (keyword == "reverb") {
    for (float& value : info->reverb) {
      if (!(in >> value)) return RefuseLine(problem, "expected reverb and 15 values");
    }
    return atEnd() ? true : RefuseLine(problem, "expected reverb and 15 values");
  }
  if (keyword == "reverb-preset") {
    // The preset is filled aside and pushed only when exactly 15 values were read, so a refused
    // line does not disturb the indexes levels pick by.
    std::array<float, 15> preset{};
    for (float& value : preset) {
      if (!(in >> value)) return RefuseLine(problem, "expected reverb-preset and 15 values");
    }
    if (!atEnd()) return RefuseLine(problem, "expected reverb-preset and 15 values");
    info->reverbPresets.push_back(preset);
    return true;
  }
  if (keyword == "listener") {
    for (float& value : info->listener) {
      if (!(in >> value)) return RefuseLine(problem, "expected listener and 6 values");
    }
    return atEnd() ? true : RefuseLine(problem, "expected listener and 6 values");
  }
  if (keyword == "menu-sound") {
    uint32_t id = 0;
    if (!(in >> id) || !atEnd()) return RefuseLine(problem, "expected menu-sound ID");
    info->menuSounds.push_back(id);
    return true;
  }
  if (keyword == "bark-group") {
    SoundBarkGroupSource group;
    // The name is a single word, since extraction stops at a blank.
    if (!(in >> group.name >> group.maxActive >> group.coolDown >> group.priority >> group.queueTime) || !atEnd())
      return RefuseLine(problem, "expected bark-group NAME MAX COOL-DOWN PRIORITY QUEUE-TIME");
    info->barkGroups.push_back(group);
    return true;
  }
  return RefuseLine(problem, "unknown statement " + keyword);
}

}  // namespace packer
