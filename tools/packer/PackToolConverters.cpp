#include "tools/packer/PackToolConverters.h"

#include <strings.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/instance/units/UnitData.h"
#include "engine/padshock/PadShockBank.h"
#include "game/components/families/TetherFamily.h"
#include "game/physics/families/ropes/HangingRopeRecords.h"
#include "tools/packer/flash/FlashUiBankWriter.h"
#include "tools/packer/graphs/ActionGraphWriter.h"
#include "tools/packer/materials/MaterialSourceReader.h"
#include "tools/packer/models/RenderMeshShapes.h"
#include "tools/packer/models/TerrainBlockWriter.h"
#include "tools/packer/navigation/NavMeshWriter.h"
#include "tools/packer/objects/CameraObjectSources.h"
#include "tools/packer/objects/NpcDataWriter.h"
#include "tools/packer/objects/ObjectSources.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "tools/packer/objects/SquadObjectSources.h"
#include "tools/packer/script/SourceLines.h"
#include "tools/packer/textures/PCD9TextureWriter.h"
#include "tools/packer/units/CellGroupSourceReader.h"
#include "tools/packer/units/UnitImfLines.h"
#include "tools/packer/units/UnitRenderLines.h"

namespace packer {
namespace {

// Keys index a table the engine allocates whole: far beyond any real table is a typo.
constexpr uint32_t kMaxLocalsKey = 1u << 20;
// Symbol ids are 16-bit.
constexpr uint32_t kMaxSymbolId = 0xFFFF;
// Unit ids are non-negative 32-bit words.
constexpr uint32_t kMaxUnitId = 0x7FFFFFFF;
// Parts a unit can name: the part masks hold parts 0 to 126.
constexpr size_t kMaxUnitParts = 127;

struct SourceKind {
  const char* ending;
  bool (*convert)(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                  std::string* error);
};


// Walks the lines of a source, numbering them and skipping comments and blank lines; `visit`
// takes the line, its number and the problem to report.
template <typename Visit>
bool ForEachLine(const std::string& text, const std::string& name, std::string* error, Visit visit) {
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) continue;
    std::string problem;
    if (!visit(line, number, &problem)) {
      *error = name + ":" + std::to_string(number) + ": " + problem;
      return false;
    }
  }
  return true;
}

bool ParseDecimal(const std::string& text, uint32_t maximum, uint32_t* value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const unsigned long long parsed = strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || parsed > maximum) return false;
  *value = static_cast<uint32_t>(parsed);
  return true;
}

void AppendUtf8(uint32_t codePoint, std::string* out) {
  if (codePoint < 0x80) {
    out->push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out->push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

bool Unescape(const std::string& text, std::string* out, std::string* problem) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return (*problem = "a \\ at the end of the line", false);
    switch (text[i]) {
      case 'n': out->push_back('\n'); break;
      case 't': out->push_back('\t'); break;
      case '\\': out->push_back('\\'); break;
      case 'u': {
        const size_t close = text.find('}', i);
        const std::string digits = close == std::string::npos || i + 1 >= text.size() || text[i + 1] != '{'
                                       ? std::string()
                                       : text.substr(i + 2, close - i - 2);
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
          return (*problem = "expected \\u{HEX}", false);
        const uint32_t codePoint = static_cast<uint32_t>(strtoul(digits.c_str(), nullptr, 16));
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0)
          return (*problem = "\\u{" + digits + "} is no character", false);
        AppendUtf8(codePoint, out);
        i = close;
        break;
      }
      default:
        return (*problem = std::string("unknown escape \\") + text[i], false);
    }
  }
  return true;
}

// A finite number that fills the whole token.
bool ParseFloat(const std::string& text, float* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const float parsed = strtof(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

bool ConvertLocals(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                   std::string* error) {
  LocalsTableSource table;
  if (!ParseLocalsSource(text, name, &table, error)) return false;
  *bytes = WriteLocalsTable(table);
  return true;
}

bool ConvertUnit(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes, std::string* error) {
  UnitSource unit;
  if (!ParseUnitSource(text, name, &unit, error)) return false;
  if (!unit.graphs.empty() || !unit.textures.empty() || !unit.navigation.meshes.empty()) {
    *error = name + ": graph, texture and navmesh lines need the source folder (packed through PackManifest)";
    return false;
  }
  *bytes = WriteUnitFile(unit);
  return true;
}

bool ConvertSymbolIds(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                      std::string* error) {
  std::vector<SymbolIdEntry> entries;
  if (!ParseSymbolIdsSource(text, name, &entries, error)) return false;
  const std::string written = WriteSymbolIds(entries);
  bytes->assign(written.begin(), written.end());
  return true;
}

bool ConvertPadShocks(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                      std::string* error) {
  PadShockWriter library;
  if (!ParsePadShockSource(text, name, &library, error)) return false;
  *bytes = library.Write();
  return true;
}

bool ConvertMulSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                      std::string* error) {
  MulSource source;
  if (!ParseMulSource(text, name, &source, error)) return false;
  *bytes = WriteMulFile(source);
  return true;
}

bool ConvertTextureSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                          std::string* error) {
  PCD9TextureSource texture;
  const bool read = ForEachLine(text, name, error, [&texture](const std::string& line, uint32_t, std::string* problem) {
    return ReadPCD9TextureLine(line, &texture, problem);
  });
  if (!read) return false;
  *bytes = WritePCD9Texture(texture);
  return true;
}

bool ConvertMaterialSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                           std::string* error) {
  MaterialSourceReader reader;
  const bool read = ForEachLine(text, name, error, [&reader](const std::string& line, uint32_t, std::string* problem) {
    return reader.ReadLine(line, problem);
  });
  if (!read) return false;
  std::string problem;
  if (!reader.Finish(&problem)) return (*error = name + ": " + problem, false);
  *bytes = WriteMaterialFile(reader.File());
  return true;
}

bool ConvertRenderMeshSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                             std::string* error) {
  RenderMeshSource mesh;
  const bool read = ForEachLine(text, name, error, [&mesh](const std::string& line, uint32_t, std::string* problem) {
    return ReadRenderMeshLine(line, &mesh, problem);
  });
  if (!read) return false;
  *bytes = WriteRenderMeshSectionFile(mesh);
  return true;
}

bool ConvertTerrainBlockSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                               std::string* error) {
  TerrainBlockSource block;
  const bool read = ForEachLine(text, name, error, [&block](const std::string& line, uint32_t, std::string* problem) {
    return ReadTerrainBlockLine(line, &block, problem);
  });
  if (!read) return false;
  *bytes = WriteTerrainBlockSectionFile(block);
  return true;
}

// A new kind of source plugs in here with its ending and its writer.
constexpr SourceKind kSourceKinds[] = {
    {".locals.txt", &ConvertLocals},
    {".symbols.txt", &ConvertSymbolIds},
    {".padshock.txt", &ConvertPadShocks},
    {".unit.txt", &ConvertUnit},
    {".object.txt", &ConvertObjectSource},
    {".units.txt", &ConvertUnitNamesSource},
    {".mul.txt", &ConvertMulSource},
    {".cinside.txt", &ConvertCinematicSideSource},
    {".nav.txt", &ConvertNavMeshSource},
    {".flashui.txt", &ConvertFlashUiSource},
    {".texture.txt", &ConvertTextureSource},
    {".material.txt", &ConvertMaterialSource},
    {".mesh.txt", &ConvertRenderMeshSource},
    {".terrain.txt", &ConvertTerrainBlockSource},
};

// The pad-shock source being read: the open effect and channel, so that each can be checked
// when the next one starts (an effect without channels, or a channel without points, would
// never end when played).
class PadShockSourceReader {
 public:
  explicit PadShockSourceReader(PadShockWriter* library) : library_(library) {}

  bool Read(const std::string& line, uint32_t number, std::string* problem) {
    std::istringstream tokens(line);
    std::string word;
    tokens >> word;
    if (word == "effect") return CloseEffect(problem) && OpenEffect(tokens, number, problem);
    if (word == "channel") return CloseChannel(problem) && OpenChannel(tokens, number, problem);
    return AddPoint(line, problem);
  }

  /// Checks the last effect; false with the problem when it is incomplete.
  bool CloseEffect(std::string* problem) {
    if (!CloseChannel(problem)) return false;
    if (effect_ != nullptr && effect_->channels.empty())
      return (*problem = "effect " + effect_->name + " (line " + std::to_string(effectLine_) + ") has no channel", false);
    return true;
  }

 private:
  bool OpenEffect(std::istringstream& tokens, uint32_t number, std::string* problem) {
    std::string effectName;
    std::string loop;
    std::string start;
    std::string end;
    std::string extra;
    tokens >> effectName >> loop >> start >> end;
    const size_t longest = zyn::kPadShockNameBytes - 1;
    if (effectName.empty() || (!loop.empty() && loop != "loop") || (tokens >> extra))
      return (*problem = "expected effect NAME [loop START END]", false);
    if (effectName.size() > longest)
      return (*problem = "effect name longer than " + std::to_string(longest) + " bytes", false);
    for (const std::string& known : names_)
      if (strcasecmp(known.c_str(), effectName.c_str()) == 0)
        return (*problem = "effect " + effectName + " given twice (names ignore case)", false);
    names_.push_back(effectName);
    effect_ = &library_->AddEffect(effectName);
    effectLine_ = number;
    if (loop.empty()) return true;
    if (!ParseFloat(start, &effect_->loopStart) || !ParseFloat(end, &effect_->loopEnd) || effect_->loopStart < 0.0f)
      return (*problem = "expected loop START END in seconds", false);
    if (!(effect_->loopEnd > effect_->loopStart)) return (*problem = "loop end not after loop start", false);
    effect_->loopMode = 1;
    return true;
  }

  bool OpenChannel(std::istringstream& tokens, uint32_t number, std::string* problem) {
    if (effect_ == nullptr) return (*problem = "channel before any effect", false);
    if (effect_->channels.size() == zyn::kPadShockMaxChannels)
      return (*problem = "effect " + effect_->name + " has more than eight channels", false);
    std::string kind;
    tokens >> kind;
    PadShockChannelSource channel{0, 0.0f, 1.0f, {}};
    if (kind == "linear") channel.kind = zyn::kPadShockLinear;
    if (kind == "step") channel.kind = zyn::kPadShockStep;
    if (channel.kind == 0) return (*problem = "expected channel linear|step [bias B] [gain G]", false);
    std::string key;
    std::string value;
    while (tokens >> key) {
      float* target = key == "bias" ? &channel.offset : key == "gain" ? &channel.scale : nullptr;
      if (target == nullptr || !(tokens >> value) || !ParseFloat(value, target))
        return (*problem = "expected channel linear|step [bias B] [gain G]", false);
    }
    effect_->channels.push_back(channel);
    channelLine_ = number;
    return true;
  }

  bool CloseChannel(std::string* problem) {
    if (effect_ == nullptr || effect_->channels.empty() || !effect_->channels.back().points.empty()) return true;
    return (*problem = "channel of effect " + effect_->name + " (line " + std::to_string(channelLine_) +
                       ") has no points",
            false);
  }

  bool AddPoint(const std::string& line, std::string* problem) {
    std::istringstream tokens(line);
    std::string time;
    std::string value;
    std::string extra;
    tokens >> time >> value;
    PadShockPoint point{};
    if (!ParseFloat(time, &point.time) || !ParseFloat(value, &point.value) || (tokens >> extra))
      return (*problem = "expected effect, channel or a point TIME VALUE", false);
    if (effect_ == nullptr || effect_->channels.empty()) return (*problem = "point before any channel", false);
    std::vector<PadShockPoint>& points = effect_->channels.back().points;
    if (point.time < 0.0f || (!points.empty() && point.time < points.back().time))
      return (*problem = "point times must start at 0 or later and not go back", false);
    points.push_back(point);
    return true;
  }

  PadShockWriter* library_;
  std::vector<std::string> names_;
  PadShockEffectSource* effect_ = nullptr;  // valid until the next AddEffect, which only OpenEffect makes
  uint32_t effectLine_ = 0;
  uint32_t channelLine_ = 0;
};

}  // namespace

bool ForEachSourceLine(const std::string& text, const std::string& name, std::string* error,
                       const std::function<bool(const std::string& line, std::string* problem)>& visit) {
  return ForEachLine(text, name, error, [&visit](const std::string& line, uint32_t, std::string* problem) {
    return visit(line, problem);
  });
}

bool ForEachNumberedSourceLine(
    const std::string& text, const std::string& name, std::string* error,
    const std::function<bool(const std::string& line, uint32_t number, std::string* problem)>& visit) {
  return ForEachLine(text, name, error, visit);
}

bool ParseLocalsSource(const std::string& text, const std::string& name, LocalsTableSource* table,
                       std::string* error) {
  *table = LocalsTableSource{};
  return ForEachLine(text, name, error, [table](const std::string& line, uint32_t, std::string* problem) {
    const size_t colon = line.find(':');
    uint32_t key = 0;
    if (colon == std::string::npos || !ParseDecimal(line.substr(0, colon), kMaxLocalsKey, &key))
      return (*problem = "expected KEY: TEXT with a key of 0 to " + std::to_string(kMaxLocalsKey), false);
    if (key < table->keys.size() && table->keys[key] != -1)
      return (*problem = "key " + std::to_string(key) + " given twice", false);
    std::string raw = line.substr(colon + 1);
    if (!raw.empty() && raw[0] == ' ') raw.erase(0, 1);
    std::string string;
    if (!Unescape(raw, &string, problem)) return false;
    if (key >= table->keys.size()) table->keys.resize(key + 1, -1);
    table->keys[key] = static_cast<int32_t>(table->strings.size());
    table->strings.push_back(std::move(string));
    return true;
  });
}

bool ParseSymbolIdsSource(const std::string& text, const std::string& name, std::vector<SymbolIdEntry>* entries,
                          std::string* error) {
  entries->clear();
  return ForEachLine(text, name, error, [entries](const std::string& line, uint32_t, std::string* problem) {
    std::istringstream tokens(line);
    std::string id;
    std::string symbol;
    std::string extra;
    tokens >> id >> symbol;
    SymbolIdEntry entry{};
    if (symbol.empty() || (tokens >> extra) || !ParseDecimal(id, kMaxSymbolId, &entry.id) ||
        symbol.find(',') != std::string::npos)
      return (*problem = "expected ID NAME (a name without blanks or commas)", false);
    // One id names one symbol: scripts and banks find names by it.
    for (const SymbolIdEntry& earlier : *entries) {
      if (earlier.id == entry.id) return (*problem = "id " + id + " already names " + earlier.name, false);
    }
    entry.name = symbol;
    entries->push_back(std::move(entry));
    return true;
  });
}

bool ParsePadShockSource(const std::string& text, const std::string& name, PadShockWriter* library,
                         std::string* error) {
  *library = PadShockWriter{};
  PadShockSourceReader reader(library);
  if (!ForEachLine(text, name, error, [&reader](const std::string& line, uint32_t number, std::string* problem) {
        return reader.Read(line, number, problem);
      }))
    return false;
  std::string problem;
  if (!reader.CloseEffect(&problem)) return (*error = name + ": " + problem, false);
  return true;
}

namespace {

// "markup ID TYPE PART X Y Z [X Y Z ...]": a unit markup record of a listed part (or
// "default"), its points in the unit's frame.
// sound-object X Y Z SOUND-ID...: a world sound object, a slot per sound resource.
// sound-trigger immediate|enter|leave RADIUS once|repeat SLOT...: a trigger of the last one.
bool ReadUnitSoundObject(const std::string& key, std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  if (key == "sound-object") {
    SoundObjectSource object;
    if (!(tokens >> object.position[0] >> object.position[1] >> object.position[2]))
      return (*problem = "expected sound-object X Y Z SOUND-ID...", false);
    std::string id;
    uint32_t value = 0;
    while (tokens >> id) {
      if (!ParseDecimal(id, 0xFFFFFFFFu, &value) || value == 0) return (*problem = "expected sound-object X Y Z SOUND-ID...", false);
      object.soundIds.push_back(value);
    }
    if (object.soundIds.empty() || object.soundIds.size() > 0xFFFF) return (*problem = "expected sound-object X Y Z SOUND-ID...", false);
    object.slotCount = static_cast<uint16_t>(object.soundIds.size());
    unit->soundObjects.push_back(object);
    return true;
  }
  static const char* const kExpected = "expected sound-trigger immediate|enter|leave RADIUS once|repeat SLOT... after a sound-object";
  std::string mode, repeat;
  SoundTriggerSource trigger;
  if (unit->soundObjects.empty() || !(tokens >> mode >> trigger.radius >> repeat) || (repeat != "once" && repeat != "repeat"))
    return (*problem = kExpected, false);
  const uint32_t modeBits = mode == "immediate" ? zyn::kSoundTriggerImmediate
                            : mode == "enter"   ? zyn::kSoundTriggerOnEnter
                            : mode == "leave"   ? zyn::kSoundTriggerOnLeave
                                                : 0xFFu;
  if (modeBits == 0xFFu) return (*problem = kExpected, false);
  trigger.flags = zyn::kSoundTriggerEnabled | modeBits;
  trigger.state = repeat == "repeat" ? zyn::kSoundTriggerRepeatable : 0;
  int32_t slot = 0;
  while (tokens >> slot) trigger.slots.push_back(slot);
  if (trigger.slots.empty() || !tokens.eof()) return (*problem = kExpected, false);
  unit->soundObjects.back().triggers.push_back(trigger);
  return true;
}

bool ReadUnitMarkup(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected = "expected markup ID TYPE PART X Y Z [X Y Z ...] with a part listed before";
  UnitMarkupSource markup;
  std::string id, type, part;
  uint32_t idValue = 0, typeValue = 0, partValue = 0;
  if (!(tokens >> id >> type >> part) || !ParseDecimal(id, 0x7FFF, &idValue) || !ParseDecimal(type, 0xFF, &typeValue))
    return (*problem = kExpected, false);
  if (part == "default") {
    markup.key = static_cast<uint32_t>(-1);
  } else if (!unit->parts.empty() && ParseDecimal(part, static_cast<uint32_t>(unit->parts.size()) - 1, &partValue)) {
    markup.key = partValue;
  } else {
    return (*problem = kExpected, false);
  }
  std::array<float, 3> point{};
  while (tokens >> point[0]) {
    if (!(tokens >> point[1] >> point[2])) return (*problem = kExpected, false);
    markup.points.push_back(point);
  }
  if (markup.points.empty() || !tokens.eof()) return (*problem = kExpected, false);
  markup.markupId = static_cast<int16_t>(idValue);
  markup.type = static_cast<uint8_t>(typeValue);
  unit->markups.push_back(markup);
  return true;
}

// "markup-traversal HEIGHT SCORE TILT PITCH START END PX PY PZ CLASSIFICATION FLAGS": the
// traversal data of the markup given last (its height offset, score bias, tilt and zipline
// pitch limits in degrees, start and end margins, the clearance probe's offset in the
// character's frame, the classification switch and the flag word); "markup-rule CLASS LOWER
// UPPER SUBTEST GROUP": a landing-class rule of that traversal data.
bool ReadUnitMarkupTraversal(const std::string& key, std::istringstream& tokens, UnitSource* unit,
                             std::string* problem) {
  const bool rule = key == "markup-rule";
  const char* const expected =
      rule ? "expected markup-rule CLASS LOWER UPPER SUBTEST GROUP after a markup-traversal line"
           : "expected markup-traversal HEIGHT SCORE TILT PITCH START END PX PY PZ CLASSIFICATION FLAGS after a markup";
  if (unit->markups.empty() || (rule && !unit->markups.back().hasTraversal)) return (*problem = expected, false);
  UnitMarkupSource& markup = unit->markups.back();
  std::string extra;
  if (rule) {
    zyn::ClassificationRule r{};
    if (!(tokens >> r.cls >> r.lower >> r.upper >> r.subTest >> r.probeGroup) || (tokens >> extra))
      return (*problem = expected, false);
    markup.rules.push_back(r);
    return true;
  }
  zyn::TraversalData& d = markup.traversal;
  std::string flags;
  if (markup.hasTraversal ||
      !(tokens >> d.heightOffset >> d.scoreBias >> d.tiltLimit >> d.ziplinePitchLimit >> d.startMargin >> d.endMargin >>
        d.probeOffset[0] >> d.probeOffset[1] >> d.probeOffset[2] >> d.classification >> flags) ||
      (tokens >> extra))
    return (*problem = expected, false);
  char* end = nullptr;
  const unsigned long long word = std::strtoull(flags.c_str(), &end, 0);
  if (end == flags.c_str() || *end != '\0' || word > 0xFFFFFFFFull || flags[0] == '-') return (*problem = expected, false);
  d.flags = static_cast<uint32_t>(word);
  markup.hasTraversal = true;
  return true;
}

// "movable CARRIER MINX MINY MINZ MAXX MAXY MAXZ": a movable sub-part, the box that the
// placement CARRIER (listed before) takes along with the unit's instances standing in it.
// Sources name no cells or IMF models, so a sub-part read here holds none.
bool ReadUnitMovablePart(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected =
      "expected movable CARRIER MINX MINY MINZ MAXX MAXY MAXZ with a carrier placed before and each minimum at "
      "most its maximum";
  MovablePartSource part;
  std::string carrier, extra;
  if (!(tokens >> carrier >> part.boundsMin[0] >> part.boundsMin[1] >> part.boundsMin[2] >> part.boundsMax[0] >>
        part.boundsMax[1] >> part.boundsMax[2]) ||
      (tokens >> extra) || !ParseDecimal(carrier, 0xFFFFFFFFu, &part.carrierIntroId))
    return (*problem = kExpected, false);
  bool placed = false;
  for (const IntroSource& intro : unit->intros) placed = placed || intro.uniqueId == part.carrierIntroId;
  for (int axis = 0; axis < 3; ++axis) placed = placed && part.boundsMin[axis] <= part.boundsMax[axis];
  if (!placed) return (*problem = kExpected, false);
  unit->movableParts.push_back(part);
  return true;
}

// "camspline X Y Z TX TY TZ [X Y Z TX TY TZ ...]": a camera spline of the unit, its points
// with their tangents; "camkey TIME KIND VALUE [Z [INTERPOLATION]]": a track key of the last
// one (kinds 1 to 7, angles in degrees).
bool ReadUnitCameraSpline(const std::string& key, std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  if (key == "camkey") {
    static const char* const kExpectedKey =
        "expected camkey TIME KIND VALUE [Z [INTERPOLATION]] after a camspline, with a kind of 1 to 7";
    CameraSplineKeySource camKey;
    std::string kind, interpolation;
    if (unit->cameraSplines.empty() || !(tokens >> camKey.time >> kind >> camKey.value) ||
        !ParseDecimal(kind, zyn::kCameraTrackKindLast, &camKey.kind) || camKey.kind == 0)
      return (*problem = kExpectedKey, false);
    if (tokens >> camKey.z) {
      if ((tokens >> interpolation) && !ParseDecimal(interpolation, 0xFF, &camKey.interpolation))
        return (*problem = kExpectedKey, false);
    }
    if (!tokens.eof()) return (*problem = kExpectedKey, false);
    unit->cameraSplines.back().keys.push_back(camKey);
    return true;
  }
  CameraSplineSource spline;
  CameraSplinePointSource point;
  while (tokens >> point.position[0]) {
    if (!(tokens >> point.position[1] >> point.position[2] >> point.tangent[0] >> point.tangent[1] >> point.tangent[2]))
      return (*problem = "expected camspline X Y Z TX TY TZ ...", false);
    spline.points.push_back(point);
  }
  if (spline.points.empty() || !tokens.eof()) return (*problem = "expected camspline X Y Z TX TY TZ ...", false);
  unit->cameraSplines.push_back(spline);
  return true;
}

// "link UNIT ID SIGNAL PEER MINX MINY MINZ MAXX MAXY MAXZ [auto]": a link to the neighbour
// unit UNIT (unit id ID) through the portal SIGNAL, which the neighbour's link SIGNAL-PEER
// faces; the box is the opening, flat along one axis (the portal's plane). It gives the
// link, its settings (`auto`: the streaming pass loads the neighbour; `blend D`: the
// neighbour's environment blends in within D of the portal), the portal record and the
// opening in the unit's portal tree.
bool ReadUnitLink(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  constexpr uint32_t kMaxLinkValue = 0x7FFF;  // ids and signals are 16-bit words of the link
  static const char* const kExpected =
      "expected link UNIT ID SIGNAL PEER MINX MINY MINZ MAXX MAXY MAXZ [auto] [blend DISTANCE] with a box flat along "
      "one axis and a signal not used before";
  UnitLinkSource link;
  std::string id, own, peer;
  uint32_t idValue = 0, ownValue = 0, peerValue = 0;
  float low[3] = {}, high[3] = {};
  if (!(tokens >> link.unitName >> id >> own >> peer >> low[0] >> low[1] >> low[2] >> high[0] >> high[1] >> high[2]) ||
      !ParseDecimal(id, kMaxLinkValue, &idValue) || !ParseDecimal(own, kMaxLinkValue, &ownValue) ||
      !ParseDecimal(peer, kMaxLinkValue, &peerValue) || link.unitName.size() >= sizeof(zyn::UnitLink::unitName))
    return (*problem = kExpected, false);
  bool automatic = false;
  float blendDistance = 0.0f;  // the neighbour's environment blends in this near its portal
  std::string option;
  while (tokens >> option) {
    if (option == "auto" && !automatic) {
      automatic = true;
      continue;
    }
    if (option == "blend" && (tokens >> blendDistance) && blendDistance >= 0.0f) continue;
    return (*problem = kExpected, false);
  }
  int flat = -1, flatCount = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (!(low[axis] <= high[axis])) return (*problem = kExpected, false);
    if (low[axis] == high[axis]) {
      flat = axis;
      ++flatCount;
    }
  }
  for (const UnitPortalSource& portal : unit->portals) {
    if (portal.id == ownValue) return (*problem = kExpected, false);
  }
  if (flatCount != 1) return (*problem = kExpected, false);
  link.unitId = static_cast<int16_t>(idValue);
  link.ownSignal = static_cast<int16_t>(ownValue);
  link.peerSignal = static_cast<int16_t>(peerValue);
  link.linkSettingsIndex = static_cast<int16_t>(unit->linkSettings.size());
  const int u = (flat + 1) % 3, v = (flat + 2) % 3;
  PortalOpeningSource opening;
  opening.portalId = static_cast<uint16_t>(ownValue);
  const float across[4][2] = {{low[u], low[v]}, {high[u], low[v]}, {high[u], high[v]}, {low[u], high[v]}};
  for (int corner = 0; corner < 4; ++corner) {
    opening.corners[corner][flat] = low[flat];
    opening.corners[corner][u] = across[corner][0];
    opening.corners[corner][v] = across[corner][1];
    for (int axis = 0; axis < 3; ++axis) link.corners[corner][axis] = opening.corners[corner][axis];
  }
  for (int axis = 0; axis < 3; ++axis) {
    link.signalPosition[axis] = low[axis];
    link.boxMax[axis] = high[axis];
  }
  link.normal[flat] = 1.0f;
  unit->links.push_back(link);
  unit->linkSettings.push_back({.unitId = static_cast<uint16_t>(idValue),
                                .flags = uint16_t(automatic ? 1 : 0),
                                .blendDistance = blendDistance});
  unit->portals.push_back({.id = static_cast<uint16_t>(ownValue)});
  unit->portalOpenings.push_back(opening);
  return true;
}

// "grid OBJECT FIRST NX NY NZ X Y Z DX DY DZ [PART]": NX x NY x NZ intros of one object,
// the first at (X, Y, Z) with the unique id FIRST, the others DX, DY and DZ apart along
// the axes and numbered on from FIRST, x fastest. A crowd of props in one readable line.
bool ReadUnitGrid(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected =
      "expected grid OBJECT FIRST NX NY NZ X Y Z DX DY DZ [PART] with counts of 1 or more, ids that fit and a part "
      "listed before";
  constexpr uint32_t kMaxGridCount = 4096;  // the instances one unit can hold, by far
  std::string object, first, counts[3], extra;
  uint32_t objectId = 0, firstId = 0, count[3] = {};
  float origin[3] = {}, step[3] = {};
  if (!(tokens >> object >> first >> counts[0] >> counts[1] >> counts[2] >> origin[0] >> origin[1] >> origin[2] >>
        step[0] >> step[1] >> step[2]) ||
      !ParseDecimal(object, 0xFFFF, &objectId) || !ParseDecimal(first, 0xFFFFFFFFu, &firstId))
    return (*problem = kExpected, false);
  for (int axis = 0; axis < 3; ++axis) {
    if (!ParseDecimal(counts[axis], kMaxGridCount, &count[axis]) || count[axis] == 0) return (*problem = kExpected, false);
  }
  const uint64_t total = uint64_t{count[0]} * count[1] * count[2];
  int32_t part = -1;
  if (tokens >> extra) {
    uint32_t index = 0;
    if (unit->parts.empty() || !ParseDecimal(extra, static_cast<uint32_t>(unit->parts.size()) - 1, &index) ||
        (tokens >> extra))
      return (*problem = kExpected, false);
    part = static_cast<int32_t>(index);
  }
  if (total > kMaxGridCount || firstId + (total - 1) > 0xFFFFFFFFu) return (*problem = kExpected, false);
  uint32_t id = firstId;
  for (uint32_t z = 0; z < count[2]; ++z) {
    for (uint32_t y = 0; y < count[1]; ++y) {
      for (uint32_t x = 0; x < count[0]; ++x) {
        IntroSource intro;
        intro.objectId = static_cast<uint16_t>(objectId);
        intro.uniqueId = id++;
        intro.position[0] = origin[0] + step[0] * static_cast<float>(x);
        intro.position[1] = origin[1] + step[1] * static_cast<float>(y);
        intro.position[2] = origin[2] + step[2] * static_cast<float>(z);
        intro.part = part;
        unit->intros.push_back(intro);
      }
    }
  }
  return true;
}

// "rope TOP BOTTOM HALF-HEIGHT CX CY CZ [P1 ... P10]": the previous intro's rope tuning (its
// birth data). Each end fixed or free; the ends lie HALF-HEIGHT above and below the centre,
// which is (CX, CY, CZ) from the placement; the ten rope parameters in the rope definition's
// order (gravity ... joint softness), "-" for the family's value, all of them the family's
// when none are given.
bool ReadUnitRopeTuning(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected =
      "expected rope fixed|free fixed|free HALF-HEIGHT CX CY CZ [ten parameters or -] after an intro";
  zyn::HangingRopeTuning tuning{};
  tuning.kind = zyn::kHangingRopeTuningKind;
  std::string ends[2], half, centre[3];
  if (unit->intros.empty() || !unit->intros.back().birthData.empty() ||
      !(tokens >> ends[0] >> ends[1] >> half >> centre[0] >> centre[1] >> centre[2]) ||
      !ParseFloat(half, &tuning.halfHeight) || !(tuning.halfHeight > 0.0f))
    return (*problem = kExpected, false);
  uint8_t* modes[2] = {&tuning.topMode, &tuning.bottomMode};
  for (int end = 0; end < 2; ++end) {
    if (ends[end] == "fixed") *modes[end] = static_cast<uint8_t>(zyn::RopeEndMode::kFixed);
    else if (ends[end] == "free") *modes[end] = static_cast<uint8_t>(zyn::RopeEndMode::kFree);
    else return (*problem = kExpected, false);
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (!ParseFloat(centre[axis], &tuning.centreOffset[axis])) return (*problem = kExpected, false);
  }
  std::vector<std::string> parameters;
  for (std::string value; tokens >> value;) parameters.push_back(value);
  if (!parameters.empty() && parameters.size() != zyn::kRopeParameterCount) return (*problem = kExpected, false);
  for (uint32_t i = 0; i < zyn::kRopeParameterCount; ++i) {
    tuning.parameters[i] = zyn::kUseFamilyDefault;
    if (i < parameters.size() && parameters[i] != "-" && !ParseFloat(parameters[i], &tuning.parameters[i]))
      return (*problem = kExpected, false);
  }
  std::vector<uint8_t>& data = unit->intros.back().birthData;
  data.resize(sizeof(tuning));
  std::memcpy(data.data(), &tuning, sizeof(tuning));
  return true;
}

// "tether A B PARAMETER [LENGTH-A LENGTH-B]": the previous intro's tether record (its birth
// data): the placements of unique ids A and B (piece 0, their segment 0), the main joint's
// parameter, and the lengths of the extra world joints (0: none).
bool ReadUnitTether(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected = "expected tether A B PARAMETER [LENGTH-A LENGTH-B] after an intro";
  uint32_t ids[2] = {};
  std::string words[3] = {"0", "0", "0"};
  if (unit->intros.empty() || !unit->intros.back().birthData.empty() || !(tokens >> ids[0] >> ids[1] >> words[0]) ||
      ids[0] > 0xFFFF || ids[1] > 0xFFFF)
    return (*problem = kExpected, false);
  if (tokens >> words[1] && !(tokens >> words[2])) return (*problem = kExpected, false);
  std::string extra;
  float values[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (!ParseFloat(words[i], &values[i])) return (*problem = kExpected, false);
  }
  if (tokens >> extra) return (*problem = kExpected, false);
  std::vector<uint8_t>& data = unit->intros.back().birthData;
  data.assign(zyn::TetherRecord::kSize, 0);
  const auto put = [&data](size_t at, const void* value, size_t size) { std::memcpy(data.data() + at, value, size); };
  const uint16_t a = static_cast<uint16_t>(ids[0]), b = static_cast<uint16_t>(ids[1]);
  put(26, &a, sizeof a);
  put(32, &b, sizeof b);
  put(36, &values[1], sizeof(float));
  put(40, &values[2], sizeof(float));
  put(44, &values[0], sizeof(float));
  return true;
}

// "npc-placement FLAGS ALLIANCE GROUP RANGE": the previous intro's NPC placement record (kind
// 1046, its birth data): its flag word (hexadecimal with 0x), the alliance it takes with flag
// bit 0, its spawn group (0: the definition's) and its range (0: the definition's).
bool ReadUnitNpcPlacement(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected = "expected npc-placement FLAGS ALLIANCE GROUP RANGE after an intro";
  std::string words[4];
  if (unit->intros.empty() || !unit->intros.back().birthData.empty() ||
      !(tokens >> words[0] >> words[1] >> words[2] >> words[3]))
    return (*problem = kExpected, false);
  std::string extra;
  if (tokens >> extra) return (*problem = kExpected, false);
  char* end = nullptr;
  const unsigned long flags = std::strtoul(words[0].c_str(), &end, 0);
  if (*end != '\0' || flags > 0xFFFFFFFFul) return (*problem = kExpected, false);
  const long alliance = std::strtol(words[1].c_str(), &end, 10);
  if (*end != '\0') return (*problem = kExpected, false);
  const long group = std::strtol(words[2].c_str(), &end, 10);
  if (*end != '\0') return (*problem = kExpected, false);
  float range = 0.0f;
  if (!ParseFloat(words[3], &range)) return (*problem = kExpected, false);
  unit->intros.back().birthData = packer::NpcPlacementOverrideBytes(static_cast<uint32_t>(flags),
                                                                    static_cast<int32_t>(alliance),
                                                                    static_cast<int32_t>(group), range);
  return true;
}

// "squad-data MODE FLAGS WAYPOINT-SET INTRO WALK-FLAGS [PLAYER-FLAGS]": the previous intro's
// squad data record (kind 1032, its birth data): its behaviour mode (0 to 3), its flag word
// (bit 1 joinable), its waypoint set in the unit (-1: none), the intro id its spawned members
// take, its walking flags and its player flags (0 when not given); it names no lists.
bool ReadUnitSquadData(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected =
      "expected squad-data MODE FLAGS WAYPOINT-SET INTRO WALK-FLAGS [PLAYER-FLAGS] after an intro";
  uint8_t mode = 0, playerFlags = 0;
  uint32_t flags = 0, walkFlags = 0;
  int16_t waypointSet = -1;
  int32_t introId = 0;
  if (unit->intros.empty() || !unit->intros.back().birthData.empty() ||
      !packer::Read(tokens, &mode, 0, SquadDataRecord::kModeCount - 1) || !packer::Read(tokens, &flags, 0, UINT32_MAX) ||
      !packer::Read(tokens, &waypointSet, -1, INT16_MAX) || !packer::Read(tokens, &introId, INT32_MIN, INT32_MAX) ||
      !packer::Read(tokens, &walkFlags, 0, UINT32_MAX))
    return (*problem = kExpected, false);
  std::string extra;
  if (tokens >> extra) {
    std::istringstream last(extra);
    if (!packer::Read(last, &playerFlags, 0, 0xFF) || (tokens >> extra)) return (*problem = kExpected, false);
  }
  unit->intros.back().birthData =
      packer::SquadDataRecordBytes(mode, playerFlags, flags, waypointSet, introId, walkFlags);
  return true;
}

// "squad-spawn COUNT MERGE-FLAGS": after a squad-data line, the members its squad spawns (0:
// its spawn list's total weight) and its merge flags (bit 0 merges into another squad when
// grown small, bit 1 takes squads merging in, bit 2 only from its own intro).
bool ReadUnitSquadSpawn(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected = "expected squad-spawn COUNT MERGE-FLAGS after a squad-data line";
  int32_t count = 0;
  uint16_t mergeFlags = 0;
  std::string extra;
  if (unit->intros.empty() || unit->intros.back().birthData.size() != sizeof(SquadDataRecord) ||
      !packer::Read(tokens, &count, 0, INT32_MAX) || !packer::Read(tokens, &mergeFlags, 0, 0xFFFF) || (tokens >> extra))
    return (*problem = kExpected, false);
  std::vector<uint8_t>& bytes = unit->intros.back().birthData;
  std::memcpy(bytes.data() + offsetof(SquadDataRecord, spawnCount), &count, sizeof count);
  std::memcpy(bytes.data() + offsetof(SquadDataRecord, mergeFlags), &mergeFlags, sizeof mergeFlags);
  return true;
}

// "collision CX CY CZ HX HY HZ [FILTER]": a box of half extents HX, HY, HZ centred at
// (CX, CY, CZ), a static collision model of the unit's first cell (made when the unit has
// none), its twelve triangles facing out, its model filter word FILTER (0 when not given).
bool ReadUnitCollisionBox(std::istringstream& tokens, UnitSource* unit, std::string* problem) {
  static const char* const kExpected =
      "expected collision CX CY CZ HX HY HZ [FILTER [BYTE]] with half extents above 0 and a byte of 0 to 255";
  std::string words[6];
  float values[6] = {};
  for (int i = 0; i < 6; ++i) {
    if (!(tokens >> words[i]) || !ParseFloat(words[i], &values[i])) return (*problem = kExpected, false);
  }
  if (!(values[3] > 0.0f) || !(values[4] > 0.0f) || !(values[5] > 0.0f)) return (*problem = kExpected, false);
  // An optional filter word and filter byte: the model flags the static ray filter reads.
  uint32_t filter = 0, filterByte = 0;
  const auto readWord = [&tokens](uint32_t* out, unsigned long long most) {
    std::string word;
    if (!(tokens >> word)) return true;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &end, 0);
    if (end == word.c_str() || *end != '\0' || value > most || word[0] == '-') return false;
    *out = static_cast<uint32_t>(value);
    return true;
  };
  std::string extra;
  if (!readWord(&filter, 0xFFFFFFFFull) || !readWord(&filterByte, 0xFFull) || (tokens >> extra))
    return (*problem = kExpected, false);
  StaticItemSource box;
  box.mesh.filterFlags = filter;
  box.mesh.filterByte = static_cast<uint8_t>(filterByte);
  box.offset = {values[0], values[1], values[2], 0.0f};
  for (uint32_t corner = 0; corner < 8; ++corner) {
    box.mesh.vertices.push_back({(corner & 1) != 0 ? values[3] : -values[3], (corner & 2) != 0 ? values[4] : -values[4],
                                 (corner & 4) != 0 ? values[5] : -values[5]});
  }
  // Two triangles a face, wound so that (b - a) x (c - a) points out.
  constexpr uint32_t kFaces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 7, 5}, {1, 3, 7}, {0, 1, 5}, {0, 5, 4},
                                      {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
  for (const auto& face : kFaces) box.mesh.triangles.push_back({.vertices = {face[0], face[1], face[2]}});
  if (unit->cellCount == 0) unit->cellCount = 1;
  unit->cellCollision.push_back(box);
  return true;
}

// One line of a unit source: "id N", "script NAME", "part NAME [active] [requested]",
// "intro OBJECT UNIQUE X Y Z [PART]", a grid, link, rope, markup, movable or collision line
// (above) or
// "light X Y Z RADIUS INTENSITY R G B" (a placed point light lit in play, colour bytes).
bool ReadUnitLine(const std::string& line, UnitSource* unit, bool* haveId, std::string* problem) {
  std::istringstream tokens(line);
  std::string key;
  std::string extra;
  tokens >> key;
  if (key == "id") {
    std::string value;
    uint32_t id = 0;
    if (!(tokens >> value) || (tokens >> extra) || !ParseDecimal(value, kMaxUnitId, &id))
      return (*problem = "expected id N with a unit id of 0 to " + std::to_string(kMaxUnitId), false);
    if (*haveId) return (*problem = "id given twice", false);
    *haveId = true;
    unit->unitId = static_cast<int32_t>(id);
    return true;
  }
  if (key == "part") {
    UnitPartSource part;
    if (!(tokens >> part.name)) return (*problem = "expected part NAME [active] [requested]", false);
    while (tokens >> extra) {
      if (extra == "active") part.activeAtFirstRegistration = true;
      else if (extra == "requested") part.requestedAtFirstRegistration = true;
      else return (*problem = "expected part NAME [active] [requested]", false);
    }
    if (unit->parts.size() == kMaxUnitParts) return (*problem = "more than 127 parts", false);
    unit->parts.push_back(part);
    return true;
  }
  if (key == "intro") {
    IntroSource intro;
    uint32_t objectId = 0;
    std::string object, unique;
    if (!(tokens >> object >> unique >> intro.position[0] >> intro.position[1] >> intro.position[2]) ||
        !ParseDecimal(object, 0xFFFF, &objectId) || !ParseDecimal(unique, 0xFFFFFFFFu, &intro.uniqueId))
      return (*problem = "expected intro OBJECT UNIQUE X Y Z [PART]", false);
    intro.objectId = static_cast<uint16_t>(objectId);
    if (tokens >> extra) {
      uint32_t part = 0;
      if (unit->parts.empty() || !ParseDecimal(extra, static_cast<uint32_t>(unit->parts.size()) - 1, &part) ||
          (tokens >> extra))
        return (*problem = "expected intro OBJECT UNIQUE X Y Z [PART] with a part listed before", false);
      intro.part = static_cast<int32_t>(part);
    }
    unit->intros.push_back(intro);
    return true;
  }
  if (key == "script") {
    // script NAME: the unit's script class, by its type name.
    std::string name;
    if (!(tokens >> name) || (tokens >> extra)) return (*problem = "expected script NAME", false);
    if (!unit->scriptResource.empty()) return (*problem = "script given twice", false);
    unit->scriptResource = name;
    return true;
  }
  if (key == "graph") {
    // graph ID FILE: a design-data block of the unit from graphs/FILE.graph.txt; the first
    // one is the unit's action graph.
    UnitGraphSource graph;
    std::string id;
    if (!(tokens >> id >> graph.file) || (tokens >> extra) || !ParseDecimal(id, 0xFFFFFFFFu, &graph.resourceId) ||
        graph.resourceId == 0)
      return (*problem = "expected graph ID FILE with a non-zero resource id", false);
    unit->graphs.push_back(graph);
    return true;
  }
  if (key == "texture") {
    // texture ID FILE: a texture of the unit, a render-resource section from
    // textures/FILE.texture.txt.
    UnitTextureSource texture;
    std::string id;
    if (!(tokens >> id >> texture.file) || (tokens >> extra) ||
        !ParseDecimal(id, 0xFFFFFFFFu, &texture.resourceId) || texture.resourceId == 0)
      return (*problem = "expected texture ID FILE with a non-zero resource id", false);
    unit->textures.push_back(texture);
    return true;
  }
  if (key == "dependency") {
    // dependency NAME: a file the unit's file waits for (the render models of its level
    // model entries).
    std::string name;
    if (!(tokens >> name) || (tokens >> extra)) return (*problem = "expected dependency NAME", false);
    unit->dependencies.push_back(name);
    return true;
  }
  bool imfLine = false;
  const bool imfRead = ReadUnitImfLine(key, tokens, unit, &imfLine, problem);
  if (imfLine) return imfRead;
  if (key == "grid") return ReadUnitGrid(tokens, unit, problem);
  if (key == "collision") return ReadUnitCollisionBox(tokens, unit, problem);
  if (key == "rope") return ReadUnitRopeTuning(tokens, unit, problem);
  if (key == "tether") return ReadUnitTether(tokens, unit, problem);
  if (key == "npc-placement") return ReadUnitNpcPlacement(tokens, unit, problem);
  if (key == "squad-data") return ReadUnitSquadData(tokens, unit, problem);
  if (key == "squad-spawn") return ReadUnitSquadSpawn(tokens, unit, problem);
  if (key == "link") return ReadUnitLink(tokens, unit, problem);
  if (key == "render") return ReadUnitRenderLine(tokens, unit, problem);
  if (key == "markup") return ReadUnitMarkup(tokens, unit, problem);
  if (key == "markup-traversal" || key == "markup-rule") return ReadUnitMarkupTraversal(key, tokens, unit, problem);
  if (key == "sound-object" || key == "sound-trigger") return ReadUnitSoundObject(key, tokens, unit, problem);
  if (key == "movable") return ReadUnitMovablePart(tokens, unit, problem);
  if (key == "camspline" || key == "camkey") return ReadUnitCameraSpline(key, tokens, unit, problem);
  if (key == "cinematic") {
    // cinematic NAME: the next cinematic of the unit's list (its stream's name).
    std::string name;
    if (!(tokens >> name) || (tokens >> extra)) return (*problem = "expected cinematic NAME", false);
    unit->cinematics.push_back(name);
    return true;
  }
  if (key == "placement-marker") {
    // placement-marker NAME UNIQUE: the unit's placement of that unique id (listed before) is
    // the marker of the name.
    PlacementMarkerSource marker;
    std::string unique;
    if (!(tokens >> marker.name >> unique) || !ParseDecimal(unique, 0xFFFFFFFFu, &marker.introId) || (tokens >> extra))
      return (*problem = "expected placement-marker NAME UNIQUE", false);
    bool listed = false;
    for (const IntroSource& intro : unit->intros) listed = listed || intro.uniqueId == marker.introId;
    if (!listed) return (*problem = "placement-marker names no intro listed before", false);
    for (const PlacementMarkerSource& named : unit->placementMarkers)
      if (strcasecmp(named.name.c_str(), marker.name.c_str()) == 0) return (*problem = "placement-marker named twice", false);
    unit->placementMarkers.push_back(marker);
    return true;
  }
  if (key == "region") {
    // region NAME: the game-flow region the unit belongs to (its key, as the region line makes it).
    std::string name;
    if (!(tokens >> name) || (tokens >> extra)) return (*problem = "expected region NAME", false);
    if (unit->regionKey != 0) return (*problem = "region given twice", false);
    unit->regionKey = RegionKeyOf(name);
    return true;
  }
  bool wind = false;
  const bool windRead = ReadUnitWindLine(key, tokens, &unit->winds, &wind, problem);
  if (wind) return windRead;
  bool aiLine = false;
  const bool aiRead = ReadUnitAiLine(key, tokens, &unit->ai, &aiLine, problem);
  if (aiLine) return aiRead;
  bool navigationLine = false;
  const bool navigationRead = ReadUnitNavigationLine(key, tokens, &unit->navigation, &navigationLine, problem);
  if (navigationLine) return navigationRead;
  if (key == "kill-height") {
    // kill-height Z: the height below which the unit's loose pieces are lost.
    std::string z;
    if (!(tokens >> z) || (tokens >> extra) || !ParseFloat(z, &unit->killHeight))
      return (*problem = "expected kill-height Z", false);
    if (unit->killHeightGiven) return (*problem = "kill-height given twice", false);
    unit->killHeightGiven = true;
    return true;
  }
  if (key == "cameradata") {
    // cameradata ID KIND [options]: a camera data block of the unit under its id, in the form
    // of an object's camera statement (graphs push it onto cameras by id).
    UnitCameraDataSource camera;
    std::string id;
    ObjectContents holder;
    bool handled = false;
    if (!(tokens >> id) || !ParseDecimal(id, 0xFFFFFFFFu, &camera.resourceId) || camera.resourceId == 0)
      return (*problem = "expected cameradata ID KIND [options] with a non-zero id", false);
    if (!ReadCameraObjectLine("camera", tokens, &holder, &handled, problem)) return false;
    camera.camera = *holder.camera;
    unit->cameraData.push_back(camera);
    return true;
  }
  if (key == "camerashake") {
    // camerashake ID [roll|pitch|yaw|fov DEGREES] [fadein|hold|fadeout SECONDS]: a camera-shake
    // block of the unit under its id (scripts start it on cameras by id); its turns shake on a
    // spring that takes a new target every twentieth of a second.
    UnitCameraShakeSource shake;
    std::string id, option, value;
    if (!(tokens >> id) || !ParseDecimal(id, 0xFFFFFFFFu, &shake.resourceId) || shake.resourceId == 0)
      return (*problem = "expected camerashake ID [options] with a non-zero id", false);
    CameraShakeSource& s = shake.shake;
    s.rotationSpring = {25.0f, 0.5f, 1.0f, 0.05f, 0.0f};
    s.fieldOfViewSpring = s.rotationSpring;
    while (tokens >> option) {
      float* target = option == "roll"      ? &s.rotationY.amplitude
                      : option == "pitch"   ? &s.rotationX.amplitude
                      : option == "yaw"     ? &s.rotationZ.amplitude
                      : option == "fov"     ? &s.fieldOfView.amplitude
                      : option == "fadein"  ? &s.fadeIn
                      : option == "hold"    ? &s.hold
                      : option == "fadeout" ? &s.fadeOut
                                            : nullptr;
      if (target == nullptr || !(tokens >> value) || !ParseFloat(value, target))
        return (*problem = "unknown or incomplete camerashake option " + option, false);
    }
    unit->cameraShakes.push_back(shake);
    return true;
  }
  if (key == "intrograph") {
    // intrograph FILE: the previous intro's action graph, from graphs/FILE.graph.txt.
    if (unit->intros.empty() || !(tokens >> unit->intros.back().graphFile) || (tokens >> extra))
      return (*problem = "expected intrograph FILE after an intro", false);
    return true;
  }
  if (key == "path") {
    // path KIND TIME X Y Z TIME X Y Z ...: the previous intro rides these points.
    constexpr uint32_t kPathKindBits = 0x0F;
    std::string kind;
    uint32_t word = 0;
    std::vector<PathPoint> points;
    PathPoint point = {};
    if (unit->intros.empty() || !(tokens >> kind) || !ParseDecimal(kind, kPathKindBits, &word))
      return (*problem = "expected path KIND TIME X Y Z ... after an intro", false);
    while (tokens >> point.time) {
      if (!(tokens >> point.position[0] >> point.position[1] >> point.position[2]) ||
          (!points.empty() && !(point.time > points.back().time)))
        return (*problem = "expected path KIND TIME X Y Z ... with times rising", false);
      points.push_back(point);
    }
    if (points.size() < 2 || !tokens.eof()) return (*problem = "expected path KIND TIME X Y Z ... of two points or more", false);
    unit->intros.back().path = std::move(points);
    unit->intros.back().pathWord = word;
    return true;
  }
  if (IsCellGroupLine(key)) return ReadCellGroupLine(key, tokens, &unit->sceneCells, problem);
  if (key == "light") {
    PlacedLightSource light;
    std::string colour[3];
    uint32_t bytes[3] = {};
    // An optional light group: "group G" with G from 0 to 17.
    std::string group;
    uint32_t groupNumber = 0;
    constexpr uint32_t kHighestLightGroup = 17;
    if (!(tokens >> light.position[0] >> light.position[1] >> light.position[2] >> light.radius >> light.intensity >>
          colour[0] >> colour[1] >> colour[2]) ||
        light.radius <= 0.0f || !ParseDecimal(colour[0], 255, &bytes[0]) ||
        !ParseDecimal(colour[1], 255, &bytes[1]) || !ParseDecimal(colour[2], 255, &bytes[2]) ||
        ((tokens >> extra) && (extra != "group" || !(tokens >> group) ||
                               !ParseDecimal(group, kHighestLightGroup, &groupNumber) || (tokens >> extra))))
      return (*problem = "expected light X Y Z RADIUS INTENSITY R G B [group G]", false);
    light.group = static_cast<uint16_t>(groupNumber);
    for (int c = 0; c < 3; ++c) light.colour[c] = static_cast<uint8_t>(bytes[c]);
    unit->placedLights.push_back(light);
    return true;
  }
  return (*problem = "expected id N, script, part, intro, intrograph, grid, link, path, rope, tether, markup, movable, collision, light, sound-object, sound-trigger or a scene line", false);
}

}  // namespace

bool ParseUnitSource(const std::string& text, const std::string& name, UnitSource* unit, std::string* error) {
  *unit = UnitSource{};
  bool haveId = false;
  const bool read = ForEachLine(text, name, error, [unit, &haveId](const std::string& line, uint32_t, std::string* problem) {
    return ReadUnitLine(line, unit, &haveId, problem);
  });
  if (!read) return false;
  if (!haveId) return (*error = name + ": no id line", false);
  return true;
}

bool SourceEndsWith(const std::string& text, const char* ending) {
  const std::string tail(ending);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool ConvertUnitSource(const std::string& text, const std::string& name, const std::string& sourceFolder,
                       std::vector<uint8_t>* bytes, std::string* error) {
  UnitSource unit;
  if (!ParseUnitSource(text, name, &unit, error)) return false;
  const auto readGraph = [&](const std::string& stem, ActionGraphSource* graph) {
    const std::string file = "graphs/" + stem + ".graph.txt";
    std::ifstream in(std::filesystem::path(sourceFolder) / file, std::ios::binary);
    if (!in) return (*error = name + ": cannot read " + file, false);
    std::stringstream contents;
    contents << in.rdbuf();
    std::string problem;
    if (!ParseActionGraphText(contents.str(), *graph, &problem)) return (*error = file + ": " + problem, false);
    return true;
  };
  for (UnitGraphSource& graph : unit.graphs)
    if (!readGraph(graph.file, &graph.graph)) return false;
  for (IntroSource& intro : unit.intros)
    if (!intro.graphFile.empty() && !readGraph(intro.graphFile, &intro.graph)) return false;
  for (UnitTextureSource& texture : unit.textures) {
    const std::string file = "textures/" + texture.file + ".texture.txt";
    std::ifstream in(std::filesystem::path(sourceFolder) / file, std::ios::binary);
    if (!in) return (*error = name + ": cannot read " + file, false);
    std::stringstream contents;
    contents << in.rdbuf();
    if (!ConvertTextureSource(contents.str(), file, &texture.bytes, error)) return false;
  }
  for (NavMeshFileSource& mesh : unit.navigation.meshes) {
    const std::string file = "navigation/" + mesh.file + ".nav.txt";
    std::ifstream in(std::filesystem::path(sourceFolder) / file, std::ios::binary);
    if (!in) return (*error = name + ": cannot read " + file, false);
    std::stringstream contents;
    contents << in.rdbuf();
    NavMeshSource source;
    if (!ParseNavMeshSource(contents.str(), file, &source, error)) return false;
    mesh.image = WriteNavMeshImage(source, WordOrder::kLittle);
  }
  *bytes = WriteUnitFile(unit);
  return true;
}

bool ConvertSource(const std::string& name, const std::vector<uint8_t>& source, std::vector<uint8_t>* bytes,
                   std::string* error) {
  for (const SourceKind& kind : kSourceKinds) {
    if (SourceEndsWith(name, kind.ending)) return kind.convert(std::string(source.begin(), source.end()), name, bytes, error);
  }
  *bytes = source;
  return true;
}

}  // namespace packer
