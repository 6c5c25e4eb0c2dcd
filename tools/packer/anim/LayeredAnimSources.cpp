/*
 * Parses the layered animation statements of an object source into a LayeredAnimContents and
 * converts the result into section data. ReadLayeredAnimLine dispatches on the keyword; anim-set
 * has to come first because it creates the contents the other handlers append to, and key and
 * alarm lines act on the clip read last, so line order matters. The handlers check a line before
 * they store anything, so a rejected line adds nothing. Afterwards AppendLayeredSet writes the set
 * into an object's layout, while ClipSections makes one section per clip by way of
 * LayeredClipWriter.
 */
#include "tools/packer/anim/LayeredAnimSources.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/anim/layered/AnimLayeredTypes.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

constexpr long long kLastAnimationId = 21999;
constexpr long long kMostClipFrames = 4096;
constexpr long long kLongestStep = 3200;
constexpr uint32_t kLastComponent = 11;
constexpr uint8_t kAnimationSectionType = 2;
// An alarm is a timed event whose filter bits ask its owner to carry the instruction out
// itself (action 2 of the packed kind); its one payload word is the 16-bit opcode, then the
// signed 16-bit argument.
constexpr uint16_t kOwnInstructionFilter = 2;
constexpr uint32_t kArgumentShift = 16;
constexpr uint32_t kHalfWordMask = 0xFFFF;
// Event times count hundreds of a clip's time units.
constexpr long long kUnitsPerEventFrame = 100;
// A program's first three words name its Start, Tick and Stop entries.
constexpr size_t kProgramEntryWords = 3;
// Ends a request line with the root-motion mode its channels are asked for (0 by default).
constexpr const char* kRootModeWord = "root-mode";

// Takes a whole token and requires strtof to use all of it, so "1.5x" is refused instead of
// leaving "x" for the next read.
bool ReadValue(std::istringstream& in, float* value) {
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  *value = std::strtof(token.c_str(), &end);
  return end != token.c_str() && *end == '\0';
}

bool SetLine(std::istringstream& in, std::optional<LayeredAnimContents>* layered, std::string* problem) {
  long long id = 0;
  // A second anim-set is refused, since the emplace below would discard the clips and requests
  // gathered so far.
  if (layered->has_value() || !ReadNumber(in, 0, kLastAnimationId, &id)) {
    return Fail(problem, "expected one anim-set DEFAULT-ID [never-blend]");
  }
  std::string flag;
  // The extraction doubles as the presence test: at the line's end it fails and neverBlend is
  // false.
  const bool neverBlend = static_cast<bool>(in >> flag);
  if (neverBlend && flag != "never-blend") return Fail(problem, "expected anim-set DEFAULT-ID [never-blend]");
  layered->emplace();
  (*layered)->set.defaultAnimationId = static_cast<uint16_t>(id);
  (*layered)->set.neverBlend = neverBlend;
  return true;
}

// Keeps clips and set.animations in step: the new clip gets a list row with owner -1, which stays
// until an alarm needs an owner. AlarmLine relies on the last entry of both lists describing the
// same clip.
bool ClipLine(std::istringstream& in, LayeredAnimContents& layered, std::string* problem) {
  if (!ReadClipHeader(in, &layered.clips, problem)) return false;
  layered.set.animations.push_back({layered.clips.back().id, -1});
  return true;
}

bool RequestLine(std::istringstream& in, LayeredAnimContents& layered, std::string* problem) {
  std::string mode;
  long long blendIn = 0, start = 0;
  if (!(in >> mode) || (mode != "once" && mode != "loop" && mode != "hold") || !ReadNumber(in, 0, 255, &blendIn) ||
      !ReadNumber(in, 0, 255, &start)) {
    return Fail(problem, "expected request once|loop|hold BLEND-IN START ID [ID ...] [root-mode MODE]");
  }
  const uint8_t playMode = mode == "hold" ? zyn::kAnimPlayHold : mode == "once" ? zyn::kAnimPlayOnce : zyn::kAnimPlayLoop;
  // No ids: an empty request (the layer fades to the default animation).
  std::vector<uint16_t> ids;
  long long rootMode = zyn::kRootFromNewTrack;
  std::string token;
  // The root-mode word is looked for among the ids, so it may follow START directly or come after
  // any number of ids, but nothing may stand behind its value.
  while (in >> token) {
    if (token == kRootModeWord) {
      std::string rest;
      if (!ReadNumber(in, zyn::kRootFromNewTrack, zyn::kRootNone, &rootMode) || (in >> rest)) {
        return Fail(problem, "expected root-mode 0 to 4 at the request's end");
      }
      break;
    }
    char* end = nullptr;
    // Base 0 also takes hexadecimal and octal, so 0x10 is 16 and 010 is 8. Overflow needs no test
    // of its own: strtoll then returns its largest or smallest value, which the range check
    // refuses.
    const long long id = std::strtoll(token.c_str(), &end, 0);
    if (end == token.c_str() || *end != '\0' || id < 1 || id > kLastAnimationId) {
      return Fail(problem, "expected animation ids 1 to 21999 after START");
    }
    ids.push_back(static_cast<uint16_t>(id));
  }
  AnimRequestSource row = AnimRequestSource::Row(ids, playMode, static_cast<uint8_t>(blendIn), static_cast<uint8_t>(start));
  // Set after Row, which fills the form with the default request's bytes.
  row.form.rootMotionMode = static_cast<uint8_t>(rootMode);
  layered.set.requests.push_back(std::move(row));
  return true;
}

bool AlarmLine(std::istringstream& in, LayeredAnimContents& layered, std::string* problem) {
  if (layered.clips.empty()) return Fail(problem, "alarm before any clip");
  const LayeredClipSource& clip = layered.clips.back();
  // The last event frame that begins before the clip ends. A clip of 30 frames of 100 units lasts
  // 3000 units, and (3000 - 1) / 100 = 29; without the - 1, frame 30 would pass although it lies
  // exactly at the end.
  const long long lastFrame = (static_cast<long long>(clip.frames) * clip.step - 1) / kUnitsPerEventFrame;
  long long frame = 0, opcode = 0, argument = 0;
  std::string rest;
  if (!ReadNumber(in, 0, lastFrame, &frame) || !ReadNumber(in, 1, kHalfWordMask, &opcode) ||
      !ReadNumber(in, INT16_MIN, INT16_MAX, &argument) || (in >> rest)) {
    return Fail(problem, "expected alarm FRAME OPCODE ARGUMENT, FRAME inside the clip");
  }
  // The clip's row of the animation list fires the events of its own owner.
  AnimListSource& row = layered.set.animations.back();
  // The owner is made on the clip's first alarm and shared by its later ones, so a clip without
  // alarms keeps -1 and adds no empty owner.
  if (row.owner < 0) {
    row.owner = static_cast<int32_t>(layered.set.owners.size());
    layered.set.owners.push_back({0, {}});
  }
  // Going through uint32_t keeps the argument's two's-complement low half, which lands in the
  // upper 16 bits: opcode 5 with argument -1 gives 0x0005 | 0xFFFF0000 = 0xFFFF0005.
  const uint32_t word = static_cast<uint32_t>(opcode) |
                        ((static_cast<uint32_t>(argument) & kHalfWordMask) << kArgumentShift);
  layered.set.owners[static_cast<size_t>(row.owner)].events.push_back(
      {kOwnInstructionFilter, static_cast<uint16_t>(frame), 0, {word}});
  return true;
}

bool ProgramLine(std::istringstream& in, LayeredAnimContents& layered, std::string* problem) {
  std::vector<uint32_t> code;
  bool wordsRead = true;
  std::string token;
  while (wordsRead && in >> token) {
    std::istringstream one(token);
    long long word = 0;
    // The range admits signed and unsigned spellings of a word: -1 and 4294967295 are both stored
    // as 0xFFFFFFFF. A failed read still pushes a word, but wordsRead then ends the loop and
    // rejects the line.
    wordsRead = ReadNumber(one, INT32_MIN, UINT32_MAX, &word);
    code.push_back(static_cast<uint32_t>(word));
  }
  // The size is tested first so that three words exist to look at. The shortest program accepted
  // has four words, such as 3 3 3 0; an entry of 2 would land in the entry words themselves and is
  // refused.
  const bool entriesInside = code.size() >= kProgramEntryWords &&
                             std::all_of(code.begin(), code.begin() + kProgramEntryWords,
                                         [&](uint32_t entry) { return entry >= kProgramEntryWords && entry < code.size(); });
  if (!wordsRead || !entriesInside) {
    return Fail(problem, "expected program START TICK STOP WORD ..., each entry a word of the code after the three");
  }
  layered.set.programs.push_back(std::move(code));
  return true;
}

}  // namespace

// The limits keep the casts below lossless: 21999 and 4096 fit uint16_t, and 3200 fits int16_t.
// The clip is appended after the flag check, so a failure leaves `clips` as it was.
bool ReadClipHeader(std::istringstream& in, std::vector<LayeredClipSource>* clips, std::string* problem) {
  long long id = 0, frames = 0, step = 0;
  if (!ReadNumber(in, 1, kLastAnimationId, &id) || !ReadNumber(in, 1, kMostClipFrames, &frames) ||
      !ReadNumber(in, 1, kLongestStep, &step)) {
    return Fail(problem, "expected clip ID FRAMES STEP [root]");
  }
  std::string flag;
  const bool root = static_cast<bool>(in >> flag);
  if (root && flag != "root") return Fail(problem, "expected clip ID FRAMES STEP [root]");
  LayeredClipSource clip;
  clip.id = static_cast<uint16_t>(id);
  clip.frames = static_cast<uint16_t>(frames);
  clip.step = static_cast<int16_t>(step);
  clip.root = root;
  clips->push_back(clip);
  return true;
}

bool ReadClipKeys(std::istringstream& in, std::vector<LayeredClipSource>* clips, std::string* problem) {
  if (clips->empty()) return Fail(problem, "key before any clip");
  LayeredClipSource& clip = clips->back();
  long long bone = 0, component = 0;
  if (!ReadNumber(in, 0, 249, &bone) || !ReadNumber(in, 0, kLastComponent, &component)) {
    return Fail(problem, "expected key BONE COMPONENT VALUES");
  }
  // The clip's frame count fixes how many values the line must hold: 30 frames take exactly 30,
  // and both a missing and an extra value are errors.
  std::vector<float> values(clip.frames);
  for (float& value : values) {
    if (!ReadValue(in, &value)) return Fail(problem, "expected one value a frame of the clip");
  }
  std::string rest;
  if (in >> rest) return Fail(problem, "more values than the clip has frames");
  // A later key line for the same bone and component replaces the earlier curve.
  clip.curves[static_cast<uint16_t>(bone)][static_cast<uint32_t>(component)] = std::move(values);
  return true;
}

// For a keyword outside this list the result is false with no problem set, so callers must look at
// `handled` before they treat false as an error.
bool ReadLayeredAnimLine(const std::string& keyword, std::istringstream& in, std::optional<LayeredAnimContents>* layered,
                         bool* handled, std::string* problem) {
  *handled = keyword == "anim-set" || keyword == "clip" || keyword == "key" || keyword == "request" ||
             keyword == "alarm" || keyword == "program";
  if (!*handled) return false;
  // Comes ahead of the has_value test because this is the statement that creates the contents.
  if (keyword == "anim-set") return SetLine(in, layered, problem);
  if (!layered->has_value()) return Fail(problem, keyword + " before anim-set");
  if (keyword == "clip") return ClipLine(in, **layered, problem);
  if (keyword == "key") return ReadClipKeys(in, &(*layered)->clips, problem);
  if (keyword == "alarm") return AlarmLine(in, **layered, problem);
  if (keyword == "program") return ProgramLine(in, **layered, problem);
  return RequestLine(in, **layered, problem);
}

AnimClipWriter LayeredClipWriter(const LayeredClipSource& clip) {
  AnimClipWriter writer;
  writer.animationId = clip.id;
  writer.frameCount = clip.frames;
  writer.frameDuration = clip.step;
  writer.rootMotion = clip.root;
  // std::map yields bones and components in ascending order, so the curves follow the order of the
  // mask bits: components 4, 5 and 6 give mask 0x70 and three curves in that order.
  for (const auto& [bone, components] : clip.curves) {
    ClipChannel channel{bone, 0, {}};
    for (const auto& [component, keys] : components) {
      channel.mask = static_cast<uint16_t>(channel.mask | (1u << component));
      channel.curves.push_back(ClipCurve::Full(keys));
    }
    writer.channels.push_back(std::move(channel));
  }
  return writer;
}

uint32_t AppendLayeredSet(ByteLayout& out, const AnimSetSource& set) {
  const WrittenAnimSet written = WriteAnimSet(set);
  const uint32_t at = out.Append(written.bytes.size());
  // data() is taken after Append, since growing the layout may move its bytes.
  memcpy(out.bytes.data() + at, written.bytes.data(), written.bytes.size());
  for (uint32_t word : written.pointerWords) {
    uint32_t target;
    memcpy(&target, written.bytes.data() + word, sizeof target);
    // WriteAnimSet counts from the set's own start, so both ends are shifted by `at`: with the set
    // at 0x200, the word at 0x10 holding 0x40 becomes a pointer at 0x210 to 0x240.
    out.Point(at + word, at + target);
  }
  return at;
}

std::vector<SectionFileSection> ClipSections(const std::vector<LayeredClipSource>& clips) {
  std::vector<SectionFileSection> sections;
  for (const LayeredClipSource& clip : clips) {
    SectionFileSection section;
    section.type = kAnimationSectionType;
    section.id = clip.id;
    section.data = LayeredClipWriter(clip).Write();
    // Worked out from the finished bytes, so it has to follow Write.
    section.relocations.internalPointers = AnimClipRelocations(section.data);
    sections.push_back(std::move(section));
  }
  return sections;
}

// Covers the clips alone; the set itself goes through AppendLayeredSet.
std::vector<SectionFileSection> LayeredClipSections(const LayeredAnimContents& layered) {
  return ClipSections(layered.clips);
}

}  // namespace packer
