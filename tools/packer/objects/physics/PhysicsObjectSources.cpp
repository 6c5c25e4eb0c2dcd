/*
 * Applies one line of an object source at a time to the object's collide, physical and joints
 * parts. ReadPhysicsObjectLine picks the branch by keyword; the helpers above it parse the rest of
 * the stream and put the reason for a malformed line in `problem`. No state is kept here between
 * lines: the object itself is the memory, and its last model, segment and primitive are what the
 * next line works on. Line order therefore matters: group, surface and float need a primitive
 * before them, while damping, sleep and sweep need a physical line.
 */
#include "tools/packer/objects/physics/PhysicsObjectSources.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/collision/components/CollideSettings.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

/// Largest whole-number sphere and capsule dimension the 16-bit fields keep.
constexpr float kMaxWholeDimension = 32767.0f;
// Masses are stored as uint16_t, which ends at 65535.
constexpr uint32_t kMaxPrimMass = 0xFFFF;
/// Bodies from sources fall under the world's whole gravity.
constexpr float kSourceGravityScale = 1.0f;

/// Reads exactly `count` numbers and an optional "physical" word; false on anything else.
bool ReadPrimNumbers(std::istringstream& in, size_t count, std::vector<float>* numbers, bool* physical) {
  std::string token;
  *physical = false;
  while (in >> token) {
    // The word counts only once `count` numbers are in: with a count of 5, "5 0 0 0 10 physical"
    // passes, while a sixth number or a second "physical" fails.
    if (numbers->size() == count) {
      if (token != "physical" || *physical) return false;
      *physical = true;
      continue;
    }
    char* end = nullptr;
    const float value = std::strtof(token.c_str(), &end);
    // The whole token must be used up, so "1.5x" fails; isfinite turns away "inf", "nan" and
    // values too large for a float, such as 1e99.
    if (end == token.c_str() || *end != '\0' || !std::isfinite(value)) return false;
    numbers->push_back(value);
  }
  return numbers->size() == count;
}

// 0 and 32767 pass; -1, 2.5 and 32768 do not.
bool Whole(float value) { return value >= 0.0f && value <= kMaxWholeDimension && std::floor(value) == value; }

// Gives the segment that new primitives go to, creating the collide part, a first model and a
// first segment where there are none. The reference points into a vector, so use it at once:
// adding another segment or model can invalidate it.
CollisionSegmentSource& CurrentSegment(ObjectContents* object) {
  if (!object->collide) object->collide.emplace();
  auto& models = object->collide->models.models;
  if (models.empty()) models.emplace_back();
  if (models.back().segments.empty()) models.back().segments.emplace_back();
  return models.back().segments.back();
}

// The fields of the last box, sphere or capsule written; null before the first.
PrimFields* LastPrimFields(ObjectContents* object) {
  // Unlike CurrentSegment this creates nothing and looks only at the last segment of the last
  // model. Right after a collision-model or collision-segment line the result is null, even when
  // earlier segments hold primitives.
  if (!object->collide || object->collide->models.models.empty()) return nullptr;
  auto& segments = object->collide->models.models.back().segments;
  if (segments.empty() || segments.back().prims.empty()) return nullptr;
  return &segments.back().prims.back().fields;
}

// Checks the whole line before touching the object, so a rejected line adds no primitive, model or
// segment.
bool PrimLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, std::string* problem) {
  // The count of leading sizes shifts all that follows: a box has 3, so its centre is numbers[3]
  // to [5] and its mass [6]; a sphere has 1, so its centre is [1] to [3] and its mass [4].
  const size_t sizes = keyword == "box" ? 3 : keyword == "capsule" ? 2 : 1;
  std::vector<float> numbers;
  bool physical = false;
  const std::string form = keyword == "box"       ? "box SX SY SZ CX CY CZ MASS [physical]"
                           : keyword == "capsule" ? "capsule R L CX CY CZ MASS [physical]"
                                                  : "sphere R CX CY CZ MASS [physical]";
  // The comma expression stores the message and yields false, the form errors take throughout
  // these functions.
  if (!ReadPrimNumbers(in, sizes + 4, &numbers, &physical)) return (*problem = "expected " + form, false);
  const float mass = numbers[sizes + 3];
  // 1.5 and 65536 are refused here instead of being cut or wrapped by the uint16_t cast below.
  if (mass < 0.0f || mass > kMaxPrimMass || std::floor(mass) != mass)
    return (*problem = "a primitive's mass is a whole number 0 to 65535", false);
  CollisionPrimSource prim = keyword == "box"       ? BoxPrim(numbers[0], numbers[1], numbers[2])
                             : keyword == "capsule" ? CapsulePrim(numbers[0], numbers[1])
                                                    : SpherePrim();
  // SpherePrim takes no size, so the radius is filled in afterwards.
  if (keyword == "sphere") prim.size[0] = numbers[0];
  // Boxes skip this test, so their extents may have fractions such as 2.5.
  if (keyword != "box") {
    for (size_t i = 0; i < sizes; ++i)
      if (!Whole(numbers[i])) return (*problem = keyword + " dimensions are whole numbers 0 to 32767", false);
  }
  for (size_t i = 0; i < 3; ++i) {
    prim.centre[i] = numbers[sizes + i];
    if (keyword == "sphere" && std::fabs(prim.centre[i]) > kMaxWholeDimension)
      return (*problem = "a sphere's centre is whole numbers", false);
  }
  prim.mass = static_cast<uint16_t>(mass);
  if (physical) prim.flagWord = kPhysicalPrimFlag;
  CurrentSegment(object).prims.push_back(prim);
  return true;
}

// "float BUOYANCY-PERCENT PUSH-PERCENT": the last primitive's share of a water volume's buoyancy
// and drags (-128 to 127) and of its flow's push (0 to 255).
bool FloatLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  int32_t share = 0;
  int32_t push = 0;
  PrimFields* fields = LastPrimFields(object);
  // Both numbers go into locals first, and the fields change only after the whole line has passed.
  if (fields == nullptr || !Read(in, &share, -128, 127) || !Read(in, &push, 0, 255) || !AtEnd(in))
    return (*problem = "expected float BUOYANCY-PERCENT PUSH-PERCENT after a box, sphere or capsule", false);
  fields->floatPercent = static_cast<int8_t>(share);
  fields->floatPushPercent = static_cast<uint8_t>(push);
  return true;
}

// "group GROUP": the last primitive's group byte.
bool GroupLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  uint32_t group = 0;
  PrimFields* fields = LastPrimFields(object);
  // The value is read as 32 bits so that 256 is refused instead of wrapping to 0 in the byte.
  if (fields == nullptr || !Read(in, &group, 0, 255) || !AtEnd(in))
    return (*problem = "expected group GROUP (0 to 255) after a box, sphere or capsule", false);
  fields->group = static_cast<uint8_t>(group);
  return true;
}

// "surface TYPE": the last primitive's surface type (9 marks a striking part, 8 a part such
// strikes hit).
bool SurfaceLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  uint32_t surface = 0;
  PrimFields* fields = LastPrimFields(object);
  // AtEnd makes a further word after the number an error.
  if (fields == nullptr || !Read(in, &surface, 0, 255) || !AtEnd(in))
    return (*problem = "expected surface TYPE (0 to 255) after a box, sphere or capsule", false);
  fields->surfaceType = static_cast<uint8_t>(surface);
  return true;
}

/// A marker line's numbers: id, key, position, Euler rotation.
constexpr size_t kMarkerNumbers = 8;
/// Joint definitions of the lines: the generic types (not the target drive, gear, pulley, rope).
constexpr uint32_t kLastGenericJointType = 9;
/// 255 is "no model" in an anchor.
constexpr uint32_t kLastModelByte = 254;
// The size is tested before the push, so 32767 definitions are accepted and the next one is
// refused.
constexpr size_t kMaxJointDefinitions = 0x7FFF;

// A float holds whole numbers up to 65535 exactly, so an id or key read as a float converts to
// uint16_t unchanged.
bool WholeWord(float value) { return value >= 0.0f && value <= 65535.0f && std::floor(value) == value; }

// Reads `count` integers and requires the line to end there. Base 0 lets strtoll take decimal, 0x
// hex and leading-0 octal, so 16, 0x10 and 020 give the same word.
bool ReadWords(std::istringstream& in, uint32_t* words, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    std::string token;
    if (!(in >> token)) return false;
    char* end = nullptr;
    // Words are unsigned; a negative number (a group of -1) keeps its 32-bit pattern.
    const long long value = std::strtoll(token.c_str(), &end, 0);
    // The bounds cover both the signed and the unsigned 32-bit range: -1 and 4294967295 both give
    // 0xFFFFFFFF, and 4294967296 fails. Longer numbers saturate in strtoll and fail here too.
    if (end == token.c_str() || *end != '\0' || value > 0xFFFFFFFFll || value < INT32_MIN) return false;
    words[i] = static_cast<uint32_t>(value);
  }
  std::string rest;
  return !(in >> rest);
}

// ReadPrimNumbers would allow a trailing "physical", so that word is refused here. `values` is
// written only when the line is good.
bool ReadFloats(std::istringstream& in, float* values, size_t count) {
  std::vector<float> numbers;
  bool physical = false;
  if (!ReadPrimNumbers(in, count, &numbers, &physical) || physical) return false;
  for (size_t i = 0; i < count; ++i) values[i] = numbers[i];
  return true;
}

// MODE X Y Z [alternate MODE X Y Z]: the planner obstacle the collide component offers, and
// the one of an instance that may be dynamic but has no rigid body.
bool ObstacleLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  constexpr const char* kObstacleUsage =
      "expected collide-obstacle none|shape|repulsor X Y Z [alternate none|shape|repulsor X Y Z]";
  if (!object->collide) object->collide.emplace();
  if (!object->collide->settings) object->collide->settings.emplace();
  CollideSettingsSource& settings = *object->collide->settings;
  // Slot 0 is the main obstacle and slot 1 the alternate; the same index picks the mode here and
  // the row of obstacleValues below.
  uint8_t* modes[2] = {&settings.obstacleMode, &settings.alternateMode};
  std::string word;
  for (int slot = 0; slot < 2; ++slot) {
    // The alternate part is optional: a line that ends after slot 0 succeeds and leaves the
    // alternate fields as they were.
    if (slot == 1 && !(in >> word)) return true;
    if (slot == 1 && word != "alternate") return (*problem = kObstacleUsage, false);
    if (!(in >> word)) return (*problem = kObstacleUsage, false);
    if (word == "none") {
      *modes[slot] = zyn::CollideSettings::kNoObstacle;
    } else if (word == "shape") {
      *modes[slot] = zyn::CollideSettings::kShapeObstacle;
    } else if (word == "repulsor") {
      *modes[slot] = zyn::CollideSettings::kRepulsor;
    } else {
      return (*problem = kObstacleUsage, false);
    }
    for (float& value : settings.obstacleValues[slot]) {
      if (!ReadFloat(in, &value)) return (*problem = kObstacleUsage, false);
    }
  }
  std::string rest;
  return in >> rest ? (*problem = kObstacleUsage, false) : true;
}

}  // namespace

// Expects the keyword to be off the stream already. An unknown keyword returns true with `handled`
// false, so a caller has to test `handled` as well as the result; a malformed line counts as
// handled.
bool ReadPhysicsObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                           std::string* problem) {
  *handled = true;
  if (keyword == "box" || keyword == "sphere" || keyword == "capsule") return PrimLine(keyword, in, object, problem);
  if (keyword == "float") return FloatLine(in, object, problem);
  if (keyword == "group") return GroupLine(in, object, problem);
  if (keyword == "surface") return SurfaceLine(in, object, problem);
  if (keyword == "collision-model") {
    std::string rest;
    if (in >> rest) return (*problem = "expected collision-model alone", false);
    if (!object->collide) object->collide.emplace();
    // The new model has no segment until a later line opens one. The lines box, collision-model,
    // sphere therefore give two models with one segment each.
    object->collide->models.models.emplace_back();
    return true;
  }
  if (keyword == "collision-segment") {
    uint32_t flags = 0;
    std::string token;
    // The flags are optional, but ReadWords fails on an empty rest of line. One word is read as a
    // probe and the position restored so that ReadWords can parse it; with no word the flags stay
    // 0.
    std::istringstream::pos_type at = in.tellg();
    if (in >> token) {
      in.seekg(at);
      if (!ReadWords(in, &flags, 1)) return (*problem = "expected collision-segment [FLAGS]", false);
    }
    if (!object->collide) object->collide.emplace();
    auto& models = object->collide->models.models;
    if (models.empty()) models.emplace_back();
    // If a primitive line has already opened segment 0, this one becomes segment 1.
    models.back().segments.push_back({.flags = flags});
    return true;
  }
  if (keyword == "collide-filter") {
    uint32_t words[3] = {};
    if (!ReadWords(in, words, 3)) return (*problem = "expected collide-filter MASKS CATEGORY GROUP", false);
    if (!object->collide) object->collide.emplace();
    if (!object->collide->settings) object->collide->settings.emplace();
    // The group was read as an unsigned word; the cast turns 0xFFFFFFFF back into -1.
    object->collide->settings->defaultFilter = {words[0], words[1], static_cast<int32_t>(words[2])};
    return true;
  }
  if (keyword == "collide-obstacle") return ObstacleLine(in, object, problem);
  if (keyword == "collide-flags") {
    uint32_t flags = 0;
    if (!ReadWords(in, &flags, 1)) return (*problem = "expected collide-flags FLAGS", false);
    if (!object->collide) object->collide.emplace();
    // The filter, obstacle and flags lines share one settings part: whichever comes first creates
    // it, and each fills its own fields.
    if (!object->collide->settings) object->collide->settings.emplace();
    object->collide->settings->flags = flags;
    return true;
  }
  if (keyword == "physical") {
    uint32_t flags = 0;
    std::string token;
    float surface[2] = {};
    // The flags must be read before ReadFloats, since both take from the same stream; ReadFloats
    // then requires the line to end after two numbers.
    if (!(in >> token) || (flags = static_cast<uint32_t>(std::strtoul(token.c_str(), nullptr, 0))) > 0xFF ||
        !ReadFloats(in, surface, 2))
      return (*problem = "expected physical FLAGS RESTITUTION FRICTION (flags 0 to 255)", false);
    // A second physical line updates the part already there, so damping, sleep and sweep values
    // set earlier remain.
    if (!object->physical) object->physical.emplace();
    object->physical->flags = static_cast<uint8_t>(flags);
    object->physical->body.restitution = surface[0];
    object->physical->body.friction = surface[1];
    object->physical->body.gravityScale = kSourceGravityScale;
    return true;
  }
  if (keyword == "marker") {
    float values[kMarkerNumbers] = {};
    // Id and key are at 0 and 1, the position at 2 to 4 and the rotation at 5 to 7, which the axis
    // loop below relies on.
    if (!ReadFloats(in, values, kMarkerNumbers) || !WholeWord(values[0]) || !WholeWord(values[1]))
      return (*problem = "expected marker ID KEY X Y Z RX RY RZ (id and key whole numbers 0 to 65535)", false);
    CollisionPrimSource marker = MarkerPrim(static_cast<uint16_t>(values[0]), static_cast<uint16_t>(values[1]));
    for (int axis = 0; axis < 3; ++axis) {
      marker.position[axis] = values[2 + axis];
      marker.rotation[axis] = values[5 + axis];
    }
    // A marker goes into the same list as the shapes, so it too can open model 0's segment 0.
    CurrentSegment(object).prims.push_back(marker);
    return true;
  }
  if (keyword == "joint-def") {
    uint32_t words[3] = {};
    // A negative number arrives as a large unsigned word, so the upper bounds refuse it as well:
    // -1 is 4294967295, far above 9.
    if (!ReadWords(in, words, 3) || words[0] > kLastGenericJointType || words[1] > kLastModelByte ||
        words[2] > kLastModelByte)
      return (*problem = "expected joint-def TYPE MODEL MARKER (type 0 to 9, model below 255, marker 0 to 255)", false);
    if (!object->joints) object->joints.emplace();
    if (object->joints->joints.size() == kMaxJointDefinitions) return (*problem = "too many joint-def lines", false);
    object->joints->joints.push_back({.type = static_cast<uint8_t>(words[0]), .anchorKind = 0,
                                      .model = static_cast<uint8_t>(words[1]), .marker = static_cast<uint8_t>(words[2])});
    return true;
  }
  if (keyword == "damping") {
    float values[2] = {};
    // The body parameters live in the physical part, which this line does not create.
    if (!object->physical) return (*problem = "damping before physical", false);
    if (!ReadFloats(in, values, 2) || values[0] < 0.0f || values[0] > 1.0f || values[1] < 0.0f || values[1] > 1.0f)
      return (*problem = "expected damping LINEAR ANGULAR (each 0 to 1)", false);
    object->physical->body.linearDamping = values[0];
    object->physical->body.angularDamping = values[1];
    return true;
  }
  if (keyword == "sleep") {
    float values[3] = {};
    if (!object->physical) return (*problem = "sleep before physical", false);
    if (!ReadFloats(in, values, 3)) return (*problem = "expected sleep LINEAR ANGULAR DELAY", false);
    zyn::BodyParams& body = object->physical->body;
    body.linearSleepThreshold = values[0];
    body.angularSleepThreshold = values[1];
    body.sleepDelay = values[2];
    // Giving the thresholds is what turns sleeping on. Or-ing keeps the bits of an earlier sweep
    // line.
    body.flags |= zyn::BodyParams::kCanSleep;
    return true;
  }
  // sweep [static] [dynamic]: a fast body's shapes are swept against the static collision
  // (when the instance's first collide mask has bit 0) and against the other bodies' shapes.
  if (keyword == "sweep") {
    static const char* const kExpected = "expected sweep static|dynamic [static|dynamic]";
    if (!object->physical) return (*problem = "sweep before physical", false);
    uint16_t flags = 0;
    std::string word;
    while (in >> word) {
      const uint16_t bit = word == "static"    ? zyn::BodyParams::kSweptStaticWhenMasked
                           : word == "dynamic" ? zyn::BodyParams::kSweptDynamicShapes
                                               : 0;
      // `flags` holds this line's bits alone, so "sweep static static" fails, while a second sweep
      // line may repeat a word.
      if (bit == 0 || (flags & bit) != 0) return (*problem = kExpected, false);
      flags |= bit;
    }
    // A bare "sweep" never enters the loop and is refused here.
    if (flags == 0) return (*problem = kExpected, false);
    object->physical->body.flags |= flags;
    return true;
  }
  *handled = false;
  return true;
}

}  // namespace packer
