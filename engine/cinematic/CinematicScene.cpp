/*
 * Reads a cinematic's header front to back into a CinematicScene, adding up the channels its
 * records claim as it goes. Group positions can be judged only against the finished total, so
 * CheckGroups runs last. Failure comes back as a reason string and success as null; a refused
 * header can leave the scene partly filled.
 */
#include "engine/cinematic/CinematicScene.h"

#include "engine/cinematic/CinematicChannel.h"
#include "engine/cinematic/CinematicFrameReader.h"
#include "engine/cinematic/CinematicIdTable.h"

namespace zyn {
namespace {

constexpr uint32_t kUnitIndexOffset = 80;
constexpr int32_t kMatrixWords = 16;
constexpr int32_t kLightWords = 6;
constexpr int32_t kTrailerWords = 7;

// Adds count limits and id mapping to the frame reader, so that the parser can size its vectors
// from loaded counts.
class HeaderReader {
 public:
  HeaderReader(const uint8_t* data, uint32_t size, const CinematicIdTable* table)
      : reader_(data, ~0u, 0, size), table_(table) {}

  bool Int(int32_t* v) { return reader_.ReadInt(v); }
  bool Float(float* v) { return reader_.ReadFloat(v); }
  /// A count of records of `words` words each that the rest of the header can hold.
  bool Count(int32_t* n, uint32_t words) {
    uint32_t count = 0;
    if (!reader_.ReadWord(&count)) return false;
    // Checked before callers resize anything, which bounds the allocation by the bytes present.
    // With 64 bytes left and 3-word records, a count of 5 passes and 6 is refused.
    if (!Fits(count, words)) return false;
    *n = static_cast<int32_t>(count);
    return true;
  }
  /// Whether `count` records of `words` words each fit in the rest of the header.
  bool Fits(uint32_t count, uint32_t words) const { return count <= reader_.Remaining() / (words * sizeof(uint32_t)); }
  /// An id word, mapped through the table when there is one.
  bool Id(int32_t* v, bool map = true) {
    if (!Int(v)) return false;
    if (map && table_ != nullptr) *v = table_->MapId(*v);
    return true;
  }
  // Moves forward only; a target behind the cursor fails before the subtraction can wrap.
  bool SkipTo(uint32_t at) { return at >= reader_.Position() && reader_.Skip(at - reader_.Position()); }
  uint32_t Position() const { return reader_.Position(); }

 private:
  CinematicFrameReader reader_;
  const CinematicIdTable* table_;
};

bool ReadActor(HeaderReader& in, CinematicActor* actor) {
  int32_t id = 0;
  if (!in.Int(&id) || !in.Int(&actor->sub)) return false;
  // Kept as read; ParseCinematicHeader maps it once the record is complete.
  actor->id = id;
  if (!in.Count(&actor->boneCount, kMatrixWords) || !in.Int(&actor->firstChannel)) return false;
  actor->bindMatrices.resize(static_cast<size_t>(actor->boneCount));
  for (Matrix& m : actor->bindMatrices) {
    for (auto& row : m.m)
      for (float& v : row)
        if (!in.Float(&v)) return false;
    // The fourth column is forced to 0, 0, 0, 1 whatever the stored words held, which keeps the
    // matrix affine.
    m.m[0][3] = 0.0f;
    m.m[1][3] = 0.0f;
    m.m[2][3] = 0.0f;
    m.m[3][3] = 1.0f;
  }
  int32_t lightCount = 0;
  // Read as a plain word because the lights' first channel sits between this count and the light
  // records. The fit test has to wait until that word is consumed, and the sign test must come
  // before the unsigned cast.
  if (!in.Int(&lightCount)) return false;
  if (!in.Int(&actor->lightFirstChannel)) return false;
  if (lightCount < 0 || !in.Fits(static_cast<uint32_t>(lightCount), kLightWords)) return false;
  actor->lights.resize(static_cast<size_t>(lightCount));
  for (CinematicActorLight& light : actor->lights) {
    int32_t flag = 0;
    if (!in.Int(&light.bone) || !in.Int(&light.kind) || !in.Int(&flag) || !in.Int(&light.values[0]) ||
        !in.Int(&light.values[1]) || !in.Int(&light.preset))
      return false;
    light.flag = flag != 0;
  }
  // Custom channels have no records here, so the count is tested for sign alone; the channel total
  // bounds it later.
  return in.Int(&actor->customCount) && actor->customCount >= 0 && in.Int(&actor->customFirstChannel);
}

// Adds a group's channels to the total; false on a negative count or an absurd total.
bool AddChannels(int64_t* total, int64_t n) {
  // The total is held to INT32_MAX after each call, so the 64-bit sum has ample room for the next
  // group.
  if (n < 0) return false;
  *total += n;
  return *total <= INT32_MAX;
}

// A group [first, first + n) inside the channels.
bool GroupFits(int32_t first, int64_t n, int32_t channelCount) {
  // The 64-bit n widens the addition, so a first channel near INT32_MAX cannot wrap past the test.
  return first >= 0 && first + n <= channelCount;
}

// Returns the reason for the first group found outside the channel range, or null. It needs
// scene.channelCount set beforehand.
const char* CheckGroups(const CinematicScene& scene) {
  const int32_t count = scene.channelCount;
  for (const CinematicAnchor& a : scene.anchors)
    if (!GroupFits(a.firstChannel, kTransformChannels, count)) return "an anchor's channels past the channel count";
  for (const CinematicActor& actor : scene.actors) {
    // An actor with 2 bone groups owns 3 + 14 * 2 = 31 consecutive channels.
    const int64_t own = CinematicActor::kLeadChannels + int64_t{CinematicActor::kBoneChannels} * actor.boneCount;
    if (!GroupFits(actor.firstChannel, own, count)) return "an actor's channels past the channel count";
    const int64_t lights = int64_t{CinematicActor::kLightChannels} * static_cast<int64_t>(actor.lights.size());
    // Without lights the first-channel word is not tested, so it may hold any value; custom
    // channels below work the same way.
    if (!actor.lights.empty() && !GroupFits(actor.lightFirstChannel, lights, count))
      return "an actor's light channels past the channel count";
    if (actor.customCount != 0 && !GroupFits(actor.customFirstChannel, actor.customCount, count))
      return "an actor's custom channels past the channel count";
  }
  for (int32_t c = 0; c < scene.cameraCount; ++c)
    if (!GroupFits(scene.cameras[c], CinematicScene::kCameraChannels, count)) return "a camera's channels past the channel count";
  return nullptr;
}

}  // namespace

const char* ParseCinematicHeader(const uint8_t* data, uint32_t size, const CinematicIdTable* table, bool primary,
                                 CinematicScene* scene) {
  HeaderReader in(data, size, table);
  int64_t channels = 0;
  // Reads the words at bytes 8 and 12, leaving the cursor at 16 for the skip to byte 80.
  if (!in.SkipTo(kCinematicHeaderSizeOffset) || !in.Int(&scene->headerSize) || !in.Int(&scene->headerWord))
    return "a header shorter than its lead";
  const uint32_t headerSize = static_cast<uint32_t>(scene->headerSize);
  if (!in.SkipTo(kUnitIndexOffset) || !in.Id(&scene->unitId, primary)) return "a header shorter than its unit index";

  int32_t n = 0;
  if (!in.Count(&n, 3)) return "anchors past the header";
  scene->anchors.resize(static_cast<size_t>(n));
  for (CinematicAnchor& a : scene->anchors)
    if (!in.Id(&a.unitId) || !in.Id(&a.introId) || !in.Int(&a.firstChannel)) return "anchors past the header";
  if (!AddChannels(&channels, int64_t{kTransformChannels} * n)) return "too many channels";

  // Eight words is the smallest actor record: id, sub, and a count with a first channel for bones,
  // lights and custom channels.
  if (!in.Count(&n, 8)) return "actors past the header";
  scene->actors.resize(static_cast<size_t>(n));
  for (CinematicActor& actor : scene->actors) {
    if (!ReadActor(in, &actor)) return "an actor record past the header";
    // Negative special ids pass through for the resolver, while an index past the id list becomes
    // -1.
    if (actor.id >= 0 && table != nullptr) actor.id = table->MapId(actor.id);
    // Two bone groups, one light and four custom channels add 31 + 10 + 4 = 45.
    if (!AddChannels(&channels, CinematicActor::kLeadChannels + int64_t{CinematicActor::kBoneChannels} * actor.boneCount) ||
        !AddChannels(&channels, int64_t{CinematicActor::kLightChannels} * static_cast<int64_t>(actor.lights.size())) ||
        !AddChannels(&channels, actor.customCount))
      return "too many channels";
  }

  if (!in.Count(&scene->cameraCount, 1)) return "cameras past the header";
  // Count only proves that the words are present; this limit keeps the loop below inside the fixed
  // cameras array.
  if (scene->cameraCount > CinematicScene::kMaxCameras) return "more than 8 cameras";
  for (int32_t c = 0; c < scene->cameraCount; ++c)
    if (!in.Int(&scene->cameras[c])) return "cameras past the header";
  if (!AddChannels(&channels, int64_t{CinematicScene::kCameraChannels} * scene->cameraCount)) return "too many channels";

  if (!in.Int(&scene->extraWord)) return "no extra word";
  if (!in.Count(&n, 2)) return "pairs past the header";
  scene->pairs.resize(static_cast<size_t>(n) * 2);
  for (int32_t& w : scene->pairs)
    if (!in.Int(&w)) return "pairs past the header";
  // Here n is still the number of pairs: each adds one channel although it takes two words.
  if (!AddChannels(&channels, n)) return "too many channels";
  int32_t unused = 0;
  // The value is dropped, but the word must be consumed for the trailer test to compare the right
  // position.
  if (!in.Int(&unused)) return "no word after the pairs";

  // The optional trailer: each actor's final placement.
  if (in.Position() < headerSize) {
    // The trailer counts as present when the header's own size field reaches past the cursor.
    // Otherwise the final placement fields keep the values they had.
    for (CinematicActor& actor : scene->actors) {
      // One test for 28 bytes covers the three position floats, three rotation floats and the
      // anchor id, so the reads below ignore their results.
      if (size - in.Position() < kTrailerWords * sizeof(uint32_t)) return "an actor trailer past the header";
      for (int i = 0; i < 3; ++i) in.Float(&actor.finalPosition[i]);
      for (int i = 0; i < 3; ++i) in.Float(&actor.finalRotation[i]);
      in.Id(&actor.anchorUnit);
    }
  }
  // The narrowing loses nothing, since AddChannels refused totals above INT32_MAX, and CheckGroups
  // reads this field next.
  scene->channelCount = static_cast<int32_t>(channels);
  return CheckGroups(*scene);
}

}  // namespace zyn
