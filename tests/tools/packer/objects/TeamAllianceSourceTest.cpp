// The team-alliance statement of object sources: one word that the writer puts in the
// object's "TeamComponent" definition, where NPCs read the alliance of an object.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/archives/SectionFileWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace team_alliance_test {

// Returns 0 when no pointer is noted at the offset. That can stand for "none" because offset 0
// holds the object section data itself, where DefinitionOffset begins its walk.
uint32_t PointerTarget(const SectionFileSection& section, uint32_t offset) {
  for (const auto& pointer : section.relocations.internalPointers)
    if (pointer.offset == offset) return pointer.target;
  return 0;
}

// Copies the value out, so the offset needs no alignment. Nothing checks the range: offset plus
// the size of T must lie inside the section's data.
template <typename T>
T WordAt(const SectionFileSection& section, uint32_t offset) {
  T value{};
  std::memcpy(&value, section.data.data() + offset, sizeof value);
  return value;
}

// The offset of the definition the object section gives under `key`; 0 for none.
uint32_t DefinitionOffset(const SectionFileSection& section, uint32_t key) {
  // The walk goes from the section head to the description, then to its entry table, and reads
  // pointers from the relocation list because the section has not been loaded.
  const uint32_t description = PointerTarget(section, offsetof(zyn::ObjectSectionData, description));
  const uint32_t count = WordAt<uint32_t>(section, description + offsetof(zyn::ObjectDescription, componentEntryCount));
  const uint32_t entries = PointerTarget(section, description + offsetof(zyn::ObjectDescription, componentEntries));
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t entry = entries + i * static_cast<uint32_t>(sizeof(zyn::ComponentDefinitionEntry));
    // The first entry with the key wins, and its data pointer gives the definition.
    if (WordAt<uint32_t>(section, entry + offsetof(zyn::ComponentDefinitionEntry, key)) == key)
      return PointerTarget(section, entry + offsetof(zyn::ComponentDefinitionEntry, data));
  }
  return 0;
}

TEST(TeamAllianceSourceTest, TheAllianceBecomesTheTeamDefinitionsWordBesideTheSensibleRecord) {
  ObjectContents object;
  std::string error;
  // The sensible statement is there to show that the two components get separate entries and
  // neither displaces the other.
  ASSERT_TRUE(ParseObjectSource("id 84\nhealth 20 20\nsensible 1 0\nteam-alliance -7\n", "fawn.object.txt", &object, &error))
      << error;
  ASSERT_TRUE(object.team.has_value());
  EXPECT_EQ(*object.team, -7);
  const SectionFileContents file = ObjectSectionFile(object);
  ASSERT_FALSE(file.sections.empty());
  const SectionFileSection& section = file.sections[0];
  const uint32_t team = DefinitionOffset(section, zyn::ComponentKey("TeamComponent"));
  // A zero offset would make the next read return the section's first word as if it were the
  // alliance, so the test stops here.
  ASSERT_NE(team, 0u);
  EXPECT_EQ(WordAt<int32_t>(section, team), -7);
  EXPECT_NE(DefinitionOffset(section, zyn::ComponentKey("SensibleComponent")), 0u);

  ObjectContents plain;
  ASSERT_TRUE(ParseObjectSource("id 85\nhealth 20 20\n", "plain.object.txt", &plain, &error)) << error;
  // The health statement alone must not bring in a team entry; the key is searched for and the
  // walk ends with 0.
  EXPECT_EQ(DefinitionOffset(ObjectSectionFile(plain).sections[0], zyn::ComponentKey("TeamComponent")), 0u)
      << "no statement, no team component";
}

TEST(TeamAllianceSourceTest, ALineWithoutOneWholeAllianceOrASecondLineIsRefused) {
  // The cases are no number, two numbers, a word, a fraction and a repeated statement. The last
  // one is refused although both of its lines are valid alone.
  for (const char* bad : {"id 84\nteam-alliance\n", "id 84\nteam-alliance 2 3\n", "id 84\nteam-alliance two\n",
                          "id 84\nteam-alliance 1.5\n", "id 84\nteam-alliance 2\nteam-alliance 3\n"}) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(bad, "fawn.object.txt", &object, &error)) << bad;
    // The message has to name the statement, which also shows that the line was refused for its
    // own sake and not for something else in the source.
    EXPECT_NE(error.find("team-alliance"), std::string::npos) << error;
  }
}

}  // namespace team_alliance_test
}  // namespace packer
