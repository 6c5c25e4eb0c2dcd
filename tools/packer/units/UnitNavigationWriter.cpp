/*
 * Turns navigation statements from a unit's source into records in memory, then writes those
 * records as a binary block. ReadUnitNavigationLine takes one statement at a time and gathers
 * meshes, links and obstacles in a UnitNavigationSource, which LayOutUnitNavigation later walks.
 * Between the two, each mesh's image has to be filled in, since reading a navmesh line stores just
 * the file name. A link or obstacle is built in a local and added only once its whole line is
 * accepted, so a rejected line leaves the source as it was.
 */
#include "tools/packer/units/UnitNavigationWriter.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/instance/units/UnitData.h"
#include "platform/processor/PortableMath.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

using zyn::LinkMarkupPoint;
using zyn::LinkMarkupRecord;
using zyn::ObstacleMarkupRecord;
using zyn::UnitNavigationData;

// Layer indices run from 0 to 31: the layers option passes kLayerBits - 1 as its upper bound.
constexpr int32_t kLayerBits = 32;
// One switch byte per bit of a classes mask, whose largest accepted value, 0xFFFF, has 16 bits.
constexpr uint32_t kClassSwitches = 16;
// A snap radius or mover distance below zero takes the link's default.
constexpr float kDefaultDistance = -1.0f;

// Takes one word such as 2,0,1* apart: the star is removed and kept as departure, the commas
// become spaces, and three floats must then use up the text. A point can't contain spaces, as the
// caller splits the line on them. False is not an error in itself, since NavLinkLine uses it to
// tell points from option words.
bool ReadPoint(const std::string& token, NavLinkPointSource* point) {
  std::string text = token;
  point->departure = !text.empty() && text.back() == '*';
  if (point->departure) text.pop_back();
  for (char& c : text) {
    if (c == ',') c = ' ';
  }
  std::istringstream words(text);
  return ReadFloat(words, &point->position[0]) && ReadFloat(words, &point->position[1]) &&
         ReadFloat(words, &point->position[2]) && AtEnd(words);
}

// Appends numbers until Read refuses one. The list has no terminator or count of its own.
bool ReadIndexList(std::istringstream& tokens, int32_t low, int32_t high, std::vector<int32_t>* out) {
  int32_t value = 0;
  while (Read(tokens, &value, low, high)) out->push_back(value);
  // The list is good only if reading stopped because the line ran out, which is why it has to be
  // the last option.
  return tokens.eof();
}

bool NavLinkLine(std::istringstream& tokens, UnitNavigationSource* navigation, std::string* problem) {
  constexpr const char* kUsage = "expected navlink KIND PART X,Y,Z[*] X,Y,Z[*] [X,Y,Z[*] X,Y,Z[*]] [options]";
  NavLinkSource link;
  if (!Read(tokens, &link.kind, 0, 255) || !Read(tokens, &link.part, -1, INT32_MAX)) return Fail(problem, kUsage);
  std::string word;
  while (tokens >> word) {
    NavLinkPointSource point;
    // Each word is tried as a point first, so points and options may be mixed in any order before
    // a closing list. The point is fresh on each turn, so whatever a failed attempt left in it is
    // dropped.
    if (ReadPoint(word, &point)) {
      link.points.push_back(point);
    } else if (word == "check") {
      link.check = true;
    } else if (word == "objects") {
      if (!Read(tokens, &link.firstObject, -1, INT32_MAX) || !Read(tokens, &link.secondObject, -1, INT32_MAX))
        return Fail(problem, "expected objects FIRST SECOND");
    } else if (word == "list") {
      if (!ReadIndexList(tokens, 0, INT32_MAX, &link.objects)) return Fail(problem, "expected list INDEX ...");
    } else if (word == "mode") {
      if (!Read(tokens, &link.mode, 0, 255)) return Fail(problem, "expected mode M");
    } else if (word == "penalty") {
      if (!ReadFloat(tokens, &link.penalty)) return Fail(problem, "expected penalty F");
    } else if (word == "classes") {
      if (!Read(tokens, &link.classes, 0, 0xFFFF)) return Fail(problem, "expected classes MASK");
    } else {
      return Fail(problem, "unknown navlink option " + word);
    }
  }
  // Two points make a plain link and four make a strip, so one or three are refused. This can be
  // judged only after the loop, because points may follow options.
  if (link.points.size() != 2 && link.points.size() != 4) return Fail(problem, "a navlink has two or four points");
  navigation->links.push_back(link);
  return true;
}

bool NavObstacleLine(std::istringstream& tokens, UnitNavigationSource* navigation, std::string* problem) {
  NavObstacleSource box;
  if (!Read(tokens, &box.part, -1, INT32_MAX) || !ReadFloat(tokens, &box.centre[0]) ||
      !ReadFloat(tokens, &box.centre[1]) || !ReadFloat(tokens, &box.centre[2]) ||
      !ReadFloat(tokens, &box.halfExtents[0]) || !ReadFloat(tokens, &box.halfExtents[1]) ||
      !ReadFloat(tokens, &box.halfExtents[2]))
    return Fail(problem, "expected navobstacle PART X Y Z HX HY HZ [options]");
  std::string word;
  while (tokens >> word) {
    if (word == "on") {
      box.enabledAtStart = true;
    } else if (word == "yaw") {
      if (!ReadFloat(tokens, &box.yawDegrees)) return Fail(problem, "expected yaw DEGREES");
    } else if (word == "penalty") {
      if (!ReadFloat(tokens, &box.penalty)) return Fail(problem, "expected penalty F");
    } else if (word == "classes") {
      if (!Read(tokens, &box.classes, 0, 0xFFFF)) return Fail(problem, "expected classes MASK");
    } else if (word == "layers") {
      // This also reads to the end of the line, so the box's other options have to come before it.
      if (!ReadIndexList(tokens, 0, kLayerBits - 1, &box.layers)) return Fail(problem, "expected layers L ...");
    } else {
      return Fail(problem, "unknown navobstacle option " + word);
    }
  }
  navigation->obstacles.push_back(box);
  return true;
}

// Writes just the diagonal of a 4x4 matrix, floats 0, 5, 10 and 15. The other twelve have to be
// zero already for the result to be an identity.
void PutIdentity(ByteLayout& out, uint32_t at) {
  for (uint32_t d = 0; d < 4; ++d) out.Put<float>(at + d * 5 * sizeof(float), 1.0f);
}

// Spreads the mask into one byte per class, lowest bit first: a mask of 0x0005 sets bytes 0 and 2
// to 1 and the other fourteen to 0.
void PutSwitches(ByteLayout& out, uint32_t at, uint32_t mask) {
  for (uint32_t i = 0; i < kClassSwitches; ++i) out.Put<uint8_t>(at + i, (mask >> i) & 1u);
}

// An offset of 0 stands for an empty list, which lets callers skip the pointer with a plain test.
// It can't be mistaken for a real list, as the record being filled already lies ahead of anything
// appended here.
uint32_t AppendIndices(ByteLayout& out, const std::vector<int32_t>& indices) {
  return indices.empty() ? 0 : out.AppendArray(indices);
}

// Fills a link record that the caller has already appended at `at`. The object indices and the
// points are appended behind it, and the record gets pointers and counts for them.
void LayOutLink(ByteLayout& out, uint32_t at, const NavLinkSource& link) {
  PutIdentity(out, at + offsetof(LinkMarkupRecord, placement));
  out.Put<uint8_t>(at + offsetof(LinkMarkupRecord, kind), link.kind);
  PutSwitches(out, at + offsetof(LinkMarkupRecord, classSwitches), link.classes);
  out.Put<int32_t>(at + offsetof(LinkMarkupRecord, firstObject), link.firstObject);
  out.Put<int32_t>(at + offsetof(LinkMarkupRecord, secondObject), link.secondObject);
  // The single mode from the source goes into both direction fields, so nothing here has to know
  // which of them the link's kind uses.
  out.Put<uint8_t>(at + offsetof(LinkMarkupRecord, jumpDirectionMode), link.mode);
  out.Put<uint8_t>(at + offsetof(LinkMarkupRecord, objectsDirectionMode), link.mode);
  out.Put<float>(at + offsetof(LinkMarkupRecord, distanceA), kDefaultDistance);
  out.Put<float>(at + offsetof(LinkMarkupRecord, distanceB), kDefaultDistance);
  out.Put<float>(at + offsetof(LinkMarkupRecord, distanceC), kDefaultDistance);
  out.Put<float>(at + offsetof(LinkMarkupRecord, penaltyMult), link.penalty);
  out.Put<int32_t>(at + offsetof(LinkMarkupRecord, objectCount), static_cast<int32_t>(link.objects.size()));
  if (const uint32_t objects = AppendIndices(out, link.objects)) out.Point(at + offsetof(LinkMarkupRecord, objects), objects);
  out.Put<int32_t>(at + offsetof(LinkMarkupRecord, pointCount), static_cast<int32_t>(link.points.size()));
  out.Put<uint8_t>(at + offsetof(LinkMarkupRecord, traversalCheck), link.check ? 1 : 0);
  out.Put<int32_t>(at + offsetof(LinkMarkupRecord, part), link.part);
  // No empty case is needed for the points, unlike the objects: NavLinkLine lets through only
  // links with two or four.
  const uint32_t points = out.Append(link.points.size() * sizeof(LinkMarkupPoint));
  out.Point(at + offsetof(LinkMarkupRecord, points), points);
  for (size_t p = 0; p < link.points.size(); ++p) {
    const auto point = static_cast<uint32_t>(points + p * sizeof(LinkMarkupPoint));
    out.Put<float>(point + offsetof(LinkMarkupPoint, x), link.points[p].position[0]);
    out.Put<float>(point + offsetof(LinkMarkupPoint, y), link.points[p].position[1]);
    out.Put<float>(point + offsetof(LinkMarkupPoint, z), link.points[p].position[2]);
    out.Put<uint8_t>(point + offsetof(LinkMarkupPoint, departure), link.points[p].departure ? 1 : 0);
  }
}

// Fills one obstacle record in the array already appended by LayOutUnitNavigation; only its layer
// list is appended separately.
void LayOutObstacle(ByteLayout& out, uint32_t at, const NavObstacleSource& box) {
  // Row-vector placement: a yaw about +Z, then the centre in row 3.
  const float yaw = box.yawDegrees * kDegreesToRadians;
  const float c = zyn::Cos(yaw), s = zyn::Sin(yaw);
  // With a yaw of 90 degrees c is 0 and s is 1, so row 0 becomes (0, 1, 0) and the box's own X
  // axis points along +Y.
  const float rows[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, box.centre[0], box.centre[1], box.centre[2], 1};
  // The matrix is written from the record's first byte without an offsetof, so the placement has
  // to stay the first member of ObstacleMarkupRecord.
  for (uint32_t i = 0; i < 16; ++i) out.Put<float>(at + i * sizeof(float), rows[i]);
  for (uint32_t i = 0; i < 3; ++i) {
    out.Put<float>(at + offsetof(ObstacleMarkupRecord, halfExtents) + i * sizeof(float), box.halfExtents[i]);
  }
  out.Put<int32_t>(at + offsetof(ObstacleMarkupRecord, part), box.part);
  out.Put<uint8_t>(at + offsetof(ObstacleMarkupRecord, flags), box.enabledAtStart ? ObstacleMarkupRecord::kEnabledAtStart : 0);
  out.Put<float>(at + offsetof(ObstacleMarkupRecord, penaltyMult), box.penalty);
  out.Put<int32_t>(at + offsetof(ObstacleMarkupRecord, layerCount), static_cast<int32_t>(box.layers.size()));
  if (const uint32_t layers = AppendIndices(out, box.layers)) out.Point(at + offsetof(ObstacleMarkupRecord, layers), layers);
  PutSwitches(out, at + offsetof(ObstacleMarkupRecord, classSwitches), box.classes);
}

}  // namespace

// A false result has two meanings that `handled` separates: true there means one of these
// statements failed and `problem` is set, false means the key belongs to someone else and no token
// was consumed.
bool ReadUnitNavigationLine(const std::string& key, std::istringstream& tokens, UnitNavigationSource* navigation,
                            bool* handled, std::string* problem) {
  *handled = true;
  if (key == "navmesh") {
    NavMeshFileSource mesh;
    if (!(tokens >> mesh.file) || !AtEnd(tokens)) return Fail(problem, "expected navmesh FILE");
    // Tested before the push, so the list never outgrows the block's fixed array of mesh pointers,
    // which LayOutUnitNavigation fills by index without a check of its own.
    if (navigation->meshes.size() == UnitNavigationData::kMeshBlocks) return Fail(problem, "a unit has two navmeshes at most");
    navigation->meshes.push_back(mesh);
    return true;
  }
  if (key == "navlink") return NavLinkLine(tokens, navigation, problem);
  if (key == "navobstacle") return NavObstacleLine(tokens, navigation, problem);
  *handled = false;
  return false;
}

// The block is appended first and its parts follow, each pointed to from the block. Links go
// through a list of pointers to separate records, while obstacles form one contiguous array, so
// the two are walked differently.
void LayOutUnitNavigation(ByteLayout& out, uint32_t contents, const UnitNavigationSource& navigation) {
  if (navigation.Empty()) return;
  const uint32_t block = out.Append(sizeof(UnitNavigationData));
  out.Point(contents + offsetof(zyn::UnitContents, navigation), block);
  for (size_t i = 0; i < navigation.meshes.size(); ++i) {
    const std::vector<uint8_t>& image = navigation.meshes[i].image;
    // The middleware loads the image in place: it starts on a 16-byte boundary after its length word.
    const uint32_t at = out.Append(sizeof(uint32_t) + image.size() + 12, true) + 12;
    // A 100-byte image reserves 116 bytes: 12 of padding, 4 for this length and 100 for the data,
    // which puts the data at byte 16 of the reservation. The mesh pointer names the length word,
    // not the image.
    out.Put<uint32_t>(at, static_cast<uint32_t>(image.size()));
    // The base address is fetched after the append, because growing the layout may move its bytes.
    if (!image.empty()) std::memcpy(out.bytes.data() + at + sizeof(uint32_t), image.data(), image.size());
    out.Point(block + offsetof(UnitNavigationData, meshes) + static_cast<uint32_t>(i * sizeof(uint32_t)), at);
  }
  out.Put<uint32_t>(block + offsetof(UnitNavigationData, linkCount), static_cast<uint32_t>(navigation.links.size()));
  if (!navigation.links.empty()) {
    const uint32_t list = out.Append(navigation.links.size() * sizeof(uint32_t));
    out.Point(block + offsetof(UnitNavigationData, links), list);
    for (size_t i = 0; i < navigation.links.size(); ++i) {
      const uint32_t record = out.Append(sizeof(LinkMarkupRecord));
      // Each record is appended and pointed to before LayOutLink runs, since that call appends
      // further data behind it.
      out.Point(list + static_cast<uint32_t>(i * sizeof(uint32_t)), record);
      LayOutLink(out, record, navigation.links[i]);
    }
  }
  out.Put<uint32_t>(block + offsetof(UnitNavigationData, obstacleCount),
                    static_cast<uint32_t>(navigation.obstacles.size()));
  if (!navigation.obstacles.empty()) {
    const uint32_t records = out.Append(navigation.obstacles.size() * sizeof(ObstacleMarkupRecord));
    out.Point(block + offsetof(UnitNavigationData, obstacles), records);
    for (size_t i = 0; i < navigation.obstacles.size(); ++i) {
      LayOutObstacle(out, static_cast<uint32_t>(records + i * sizeof(ObstacleMarkupRecord)), navigation.obstacles[i]);
    }
  }
}

}  // namespace packer
