/*
 * Checks how localized strings are loaded, looked up, expanded and prepared for display, and how
 * the language choice selects archives and string tables. The fixture writes a small set of
 * archives into a temporary folder, mounts them and installs fake key names; a test then selects a
 * language, which loads the table, and asks for strings by index or by key. The table, its cache
 * of strings, the hooks and the language settings are shared by the whole process, so the fixture
 * sets them up and clears them around each test. The remaining tests call the Arabic conversion,
 * the table parser and the stored settings directly.
 */
#include <gtest/gtest.h>

#include <climits>

#include <string>

#include "engine/core/text/ArabicToBaseLetters.h"
#include "engine/file/ArabicText.h"
#include "engine/file/FileSystemStack.h"
#include "engine/file/Language.h"
#include "engine/file/LocalizedText.h"
#include "engine/file/LocalsTable.h"
#include "tests/engine/file/ArchiveTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/script/LocalsTableWriter.h"

namespace zyn {
namespace {

constexpr int32_t kFrench = 1;
constexpr int32_t kGerman = 2;
constexpr int32_t kKorean = 14;
constexpr const char* kJumpSymbol = "\xEE\x80\x83";    // U+E003: logical button 0
constexpr const char* kAttackSymbol = "\xEE\x80\x81";  // U+E001: logical button 3
const std::string kAlef = "\xD8\xA7";                   // U+0627
const std::string kBeh = "\xD8\xA8";                    // U+0628

// A key's position in the list is the key itself, and its value is the index of the string it
// leads to.
std::vector<uint8_t> Locals(const std::vector<std::string>& strings, const std::vector<int32_t>& keys) {
  packer::LocalsTableSource source;
  source.strings = strings;
  source.keys = keys;
  return packer::WriteLocalsTable(source);
}

// Six strings, each for one case: a word naming the table, an empty text, a byte that UTF-8 does
// not allow, one symbol, repeated symbols, and Arabic between Latin letters. The keys cover a
// valid entry, the unused marker -1 and an index of 99 beyond the strings.
std::vector<uint8_t> LocalsOf(const std::string& word) {
  return Locals({word, "", "bad \xC1 byte", std::string("Press ") + kJumpSymbol + " to jump",
                 std::string(kAttackSymbol) + " and " + kJumpSymbol + " and " + kJumpSymbol,
                 "a" + kAlef + " " + kBeh + " b"},
                {0, -1, 5, 99, 3});
}

// The hooks are plain function pointers, so their state has to be static; the fixture resets it
// for each test. An empty name is handed out as null, meaning the button has no label.
struct KeyNames {
  static inline bool keyboardMouse = true;
  static inline std::string names[128];
  static bool Active() { return keyboardMouse; }
  static const char* Name(int button) { return names[button].empty() ? nullptr : names[button].c_str(); }
};

// A data set with the main archive (english and french string tables told apart by their
// language masks), a german language archive, and empty korean and english language archives.
struct LocalizedTextTest : testing::Test {
  // The mount calls take no path, so the archives are written first, into the folder that cwd has
  // made current.
  LocalizedTextTest() : cwd(folder.Path()), config("XDG_CONFIG_HOME", folder.Path().c_str()) {
    Write("BIGFILE.000", {{"pc-w\\local\\locals.bin", 1u << 0, LocalsOf("Start")},
                          {"pc-w\\local\\locals.bin", 1u << kFrench, LocalsOf("Commencer")},
                          {"pc-w\\local\\locals.bin", 1u << kKorean, LocalsOf("Korean")},
                          {"pc-w\\local\\locals.bin", 1u << kLanguageArabic, LocalsOf("Arabic")}});
    // Mask 0xFFFF covers languages 0 to 15, so this table matches other languages besides German
    // while its archive is mounted.
    Write("BIGFILE_GERMAN.000", {{"pc-w\\local\\locals.bin", 0xFFFF, LocalsOf("Anfang")}});
    Write("BIGFILE_FRENCH.000", {});
    Write("BIGFILE_ENGLISH.000", {});
    Write("BIGFILE_KOREAN.000", {});
    MountBaseFileSystems();
    MountGameArchives();
    GetLanguageHooks() = {};
    GetLocalizedTextInputHooks() = {&KeyNames::Active, &KeyNames::Name};
    KeyNames::keyboardMouse = true;
    for (std::string& name : KeyNames::names) name.clear();
    KeyNames::names[0] = "SPACE";
    KeyNames::names[3] = "LMB";
    SetDefaultLanguage(0);
  }
  // Anything left in the process-wide table, hooks or default language would carry over into the
  // next test.
  ~LocalizedTextTest() override {
    UnloadLocalizationTable();
    ShutdownFileSystems();
    GetLocalizedTextInputHooks() = {};
    SetDefaultLanguage(0);
  }
  void Write(const char* name, std::vector<packer::VerodArchiveFile> files) {
    packer::VerodArchiveContents contents{.baseName = name, .headerName = "pc-w", .archiveId = 0, .partCount = 1,
                                          .files = std::move(files)};
    // ASSERT_TRUE works only in functions returning void, so the check sits here and not in the
    // constructor. A failure leaves Write alone, and the constructor goes on.
    ASSERT_TRUE(packer::WriteVerodArchive(folder.Path(), contents));
  }
  // Members are destroyed in reverse order: the environment variable and the previous directory
  // are restored before the folder is removed. The other two also need the folder's path when they
  // are constructed.
  test::TempFolder folder;
  test::ScopedCurrentDirectory cwd;
  ::test::ScopedEnv config;
};

TEST_F(LocalizedTextTest, LooksUpByIndexAndByKey) {
  SetTextLanguage(0);
  struct Case {
    int32_t index;
    const char* text;
    bool found;
  };
  const Case byIndex[] = {{0, "Start", true},
                          {1, "", true},
                          {2, "Invalid UTF8 encoding", true},
                          {-1, "INVALID STRING ID", false},
                          {6, "ERROR OUT OF TABLE RANGE", false},
                          {-2, "ERROR OUT OF TABLE RANGE", false}};
  for (const Case& c : byIndex) {
    // Starts as the opposite of the expected value, so a call that does not write the flag fails.
    bool found = !c.found;
    EXPECT_STREQ(GetLocalizedString(c.index, &found), c.text) << c.index;
    EXPECT_EQ(found, c.found) << c.index;
  }
  struct KeyCase {
    int32_t key;
    std::string text;
  };
  // Key 2 leads to string 5 and key 4 to string 3. An entry of -1 reads as an invalid id, but -1
  // passed as the key is out of range, as is 5, one past the last key.
  const KeyCase byKey[] = {{0, "Start"},
                           {1, "INVALID STRING ID"},
                           {2, "a" + kAlef + " " + kBeh + " b"},
                           {3, "ERROR OUT OF TABLE RANGE"},  // its entry 99 is beyond the strings
                           {4, "Press <font color=\"#65202D\">[SPACE]</font> to jump"},
                           {5, "ERROR OUT OF TABLE RANGE"},
                           {-1, "ERROR OUT OF TABLE RANGE"}};
  for (const KeyCase& c : byKey) EXPECT_EQ(GetLocalizedStringByKey(c.key), c.text) << c.key;
}

TEST_F(LocalizedTextTest, TheTableFollowsTheLanguageAndItsArchives) {
  struct Case {
    int32_t language;
    int32_t defaultLanguage;
    const char* first;
    int32_t current;
    int32_t stored;  // the setting: -1 when the default language
  };
  const Case cases[] = {
      {kFrench, 0, "Commencer", kFrench, kFrench},
      {kLanguageJapanese, kFrench, "Commencer", kFrench, -1},  // japanese text is the default's
      {-1, kKorean, "Korean", kKorean, -1},
      {kGerman, 0, "Anfang", kGerman, kGerman},  // served by BIGFILE_GERMAN once mounted
      {0, 0, "Start", 0, -1},
  };
  for (const Case& c : cases) {
    SetDefaultLanguage(c.defaultLanguage);
    // The main archive has no German table, so the German archive must be mounted before the
    // language is selected. The other cases pass -1 to drop it again; its mask also has the
    // English bit, which matters for the last case.
    SetArchiveLanguages(c.language == kGerman ? kGerman : -1, -1);
    // Comes last because it loads the table, using the default language and the archives set just
    // before.
    SetTextLanguage(c.language);
    EXPECT_EQ(GetCurrentLanguage(), c.current);
    EXPECT_STREQ(GetLocalizedString(0), c.first) << c.language;
    EXPECT_EQ(ReadTextLanguageSetting(), c.stored) << c.language;
  }
}

TEST_F(LocalizedTextTest, SetLanguagesChoosesAvailableArchivesAndTellsTheLoader) {
  // Static because a lambda without captures can reach only static variables, and the hook must be
  // a plain function.
  static uint32_t textMask = 0, voiceMask = 0;
  GetLanguageHooks().setResolveLanguage = [](uint32_t text, uint32_t voice) {
    textMask = text;
    voiceMask = voice;
  };
  // The top two bits of the mask are not languages and have to survive each change, so they are
  // read once and expected in both masks.
  const uint32_t flags = GetFileSystem()->GetLanguageMask() & 0xC0000000u;
  struct Case {
    int32_t text, voice, display, defaultLanguage;
    int32_t archiveText, archiveVoice, current;
  };
  // An archive voice of -1 means that voice shares the text archive. The current language follows
  // the display argument, or the default when that is -1, and not the archive picked: in the third
  // row the archive is English while the display stays French.
  const Case cases[] = {
      {-1, -1, -1, kKorean, kKorean, 0, kKorean},        // korean has no voice: english
      {kFrench, -1, -1, 0, kFrench, -1, 0},               // french voice = text: one archive
      {3, 3, kFrench, 0, 0, -1, kFrench},                 // italian missing: the first there is
      {kFrench, 6, kFrench, 0, kFrench, 0, kFrench},      // portuguese missing: voice skips 6
  };
  for (const Case& c : cases) {
    SetDefaultLanguage(c.defaultLanguage);
    SetLanguages(c.text, c.voice, c.display);
    EXPECT_EQ(GetArchiveLanguage(0), c.archiveText);
    EXPECT_EQ(GetArchiveLanguage(1), c.archiveVoice);
    EXPECT_EQ(GetCurrentLanguage(), c.current);
    EXPECT_EQ(textMask, (1u << c.archiveText) | flags);
    // For French text with a shared voice this gives language 1, so both masks have bit 1. For
    // Korean text with English voice the masks have bits 14 and 0.
    const int32_t voice = c.archiveVoice == -1 ? c.archiveText : c.archiveVoice;
    EXPECT_EQ(voiceMask, (1u << voice) | flags);
  }
  EXPECT_EQ(FindAvailableLanguage(kGerman, false), kGerman);
  EXPECT_EQ(FindAvailableLanguage(kKorean, true), kKorean);  // its own archive wins even for voice
  EXPECT_EQ(FindAvailableLanguage(9, true), 0);
}

TEST_F(LocalizedTextTest, InputSymbolsBecomeKeyLabelsWhileTheKeyboardIsInUse) {
  SetTextLanguage(0);
  const std::string space = "<font color=\"#65202D\">[SPACE]</font>";
  // Two different symbols, one of them twice: each occurrence must be replaced, not just the
  // first.
  EXPECT_EQ(GetLocalizedString(4), "<font color=\"#65202D\">[LMB]</font> and " + space + " and " + space);
  // String 3 has not been requested before, so this shows the raw symbol without a refresh. Once
  // it has been requested, later changes need one.
  KeyNames::keyboardMouse = false;
  EXPECT_EQ(GetLocalizedString(3), std::string("Press ") + kJumpSymbol + " to jump");
  KeyNames::keyboardMouse = true;
  KeyNames::names[0] = "";  // no name: "?"
  RefreshLocalizedStrings();
  EXPECT_STREQ(GetLocalizedString(3), "Press <font color=\"#65202D\">[?]</font> to jump");
  // A rebinding reaches texts already expanded once they are refreshed.
  KeyNames::names[0] = std::string(5000, 'K');  // longer than any fixed buffer
  // The name has changed but the cached text is still returned; only the refresh below makes it
  // expand again.
  EXPECT_STREQ(GetLocalizedString(3), "Press <font color=\"#65202D\">[?]</font> to jump");
  RefreshLocalizedStrings();
  EXPECT_EQ(GetLocalizedString(3), "Press <font color=\"#65202D\">[" + std::string(5000, 'K') + "]</font> to jump");
  // A name holding a symbol cannot expand forever.
  KeyNames::names[0] = kJumpSymbol;
  RefreshLocalizedStrings();
  // The check is that the call returns at all; the resulting text is left open.
  EXPECT_NE(GetLocalizedString(3), nullptr);
}

// Texts without symbols point into the table, while expanded ones are copies owned by the cache.
// The flush must free the copies and leave the table's text alone.
TEST_F(LocalizedTextTest, TheFlushFreesOnlyExpandedCopiesAndKeepsTheCache) {
  SetTextLanguage(0);
  FlushLocalizedStringCache();  // nothing requested yet: nothing to free
  const char* plain = GetLocalizedString(0);
  // This pointer is dead after the flush below, so it is compared before that and not used again.
  const char* expanded = GetLocalizedString(3);
  EXPECT_STREQ(expanded, "Press <font color=\"#65202D\">[SPACE]</font> to jump");
  KeyNames::names[0] = "ENTER";
  FlushLocalizedStringCache();
  FlushLocalizedStringCache();  // emptied slots free nothing twice
  EXPECT_TRUE(HasLocalizedStringCache());
  // Compares addresses, not text: the same pointer shows that the string still comes from the
  // table.
  EXPECT_EQ(GetLocalizedString(0), plain);  // the plain text was never owned
  EXPECT_STREQ(GetLocalizedString(3), "Press <font color=\"#65202D\">[ENTER]</font> to jump");
}

// The three strings requested are one from the table, one fixed message and one expanded copy;
// only the last may be freed. Flushing and releasing again afterwards must do nothing.
TEST_F(LocalizedTextTest, TheReleaseFreesTheCopiesAndTheCacheOnly) {
  ReleaseLocalizedStringCache();  // no table: nothing to release
  FlushLocalizedStringCache();
  SetTextLanguage(0);
  GetLocalizedString(0);
  GetLocalizedString(2);  // the fixed "Invalid UTF8 encoding" text
  GetLocalizedString(4);
  ReleaseLocalizedStringCache();
  EXPECT_FALSE(HasLocalizedStringCache());
  FlushLocalizedStringCache();  // without a cache the flush does nothing
  ReleaseLocalizedStringCache();
  SetTextLanguage(kFrench);  // the loader replaces the table after a release
  EXPECT_TRUE(HasLocalizedStringCache());
  EXPECT_STREQ(GetLocalizedString(0), "Commencer");
}

// SetLanguages picks the archives, and the data and voice languages are then read from that
// choice. A language without an archive falls back to English here, the first one available.
TEST_F(LocalizedTextTest, DataAndVoiceLanguagesFollowTheArchivesSetUp) {
  struct Case {
    int32_t data, voice, defaultLanguage;
    int32_t dataLanguage, voiceLanguage;
  };
  const Case cases[] = {
      {11, -1, 0, 0, 0},                     // dutch has no archive nor voice: english for both
      {kKorean, -1, 0, kKorean, 0},          // korean data, english voice
      {-1, -1, kFrench, kFrench, kFrench},   // the default language for both
      {kFrench, kLanguageJapanese, 0, kFrench, 0},  // no japanese archive: the first voiced one
      {kFrench, kKorean, 0, kFrench, kKorean},      // asked for by itself, korean is tested directly
  };
  for (const Case& c : cases) {
    SetDefaultLanguage(c.defaultLanguage);
    SetLanguages(c.data, c.voice, -1);
    EXPECT_EQ(GetDataLanguage(), c.dataLanguage) << c.data << " " << c.voice;
    EXPECT_EQ(GetVoiceLanguage(), c.voiceLanguage) << c.data << " " << c.voice;
  }
}

TEST_F(LocalizedTextTest, ArabicIsShownInDisplayOrderWithBaseLetters) {
  SetTextLanguage(0);
  // The argument is a key, not an index: key 2 leads to string 5, the one with Arabic letters,
  // while index 2 is the text that cannot be decoded.
  EXPECT_EQ(GetLocalizedStringForDisplay(2), "a" + kAlef + " " + kBeh + " b");  // not arabic: unchanged
  SetTextLanguage(kLanguageArabic);
  EXPECT_EQ(GetLocalizedStringForDisplay(2), "a" + kBeh + " " + kAlef + " b");
}

// A run may contain spaces but ends at its last Arabic character. Alef, space, beh therefore turns
// around as a whole, while spaces after beh stay where they are. With a digit between them, each
// letter is a run of its own and nothing moves.
TEST(ArabicTextTest, ReversesRunsUpToTheirLastArabicCharacter) {
  const std::string a1 = kAlef, a2 = kBeh, a3 = "\xD9\x84";  // U+0644
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"a" + a1 + " " + a2 + " b", "a" + a2 + " " + a1 + " b"},
      {a1 + a2 + a3, a3 + a2 + a1},
      {a1 + "  " + a2 + "  ", a2 + "  " + a1 + "  "},  // trailing spaces stay behind
      {"plain text", "plain text"},
      {a1 + "1" + a2, a1 + "1" + a2},  // a digit ends the run
      {"\xFF" + a1 + a2 + "\xC1", "\xFF" + a2 + a1 + "\xC1"},  // undecodable bytes stay in place
      {"", ""},
  };
  for (const Case& c : cases) {
    Utf8String text(c.text.c_str());
    ReverseArabicRuns(text);
    EXPECT_EQ(std::string(text.CStr()), c.expected);
  }
  const uint32_t arabic[] = {0x0600, 0x06FF, 0x0750, 0x08A0, 0xFB50, 0xFE70, 0xFEFF, 0x10E60, 0x1EE00, 0x1EEFF};
  // Most of these sit right beside a tested block, such as 0x05FF before 0x0600 and 0xFF00 after
  // 0xFEFF, so a range that is off by one shows up.
  const uint32_t other[] = {0x05FF, 0x0700, 0x0780, 0xFE00, 0xFF00, 0x10E80, 0x1EF00, ' '};
  for (uint32_t c : arabic) EXPECT_TRUE(IsArabicCodePoint(c)) << std::hex << c;
  for (uint32_t c : other) EXPECT_FALSE(IsArabicCodePoint(c)) << std::hex << c;
}

// U+FE92 and U+FE8E are the joined shapes of beh and alef. They become U+0628 and U+0627, a letter
// already in base form stays, and the input string is not changed.
TEST(ArabicTextTest, PresentationFormsBecomeBaseLetters) {
  Utf8String shaped("x\xEF\xBA\x92\xEF\xBA\x8E\xD8\xA8");  // U+FE92 U+FE8E U+0628
  Utf8String plain;
  ArabicToBaseLetters(shaped, &plain);
  EXPECT_STREQ(plain.CStr(), ("x" + kBeh + kAlef + kBeh).c_str());
  EXPECT_STREQ(shaped.CStr(), "x\xEF\xBA\x92\xEF\xBA\x8E\xD8\xA8");
}

// The file has a header of 12 bytes with the key count at 4 and the string count at 8, then the
// keys, the string offsets and the texts, with 4 bytes for each number.
TEST(LocalsTableTest, CountsAndOffsetsAreCheckedAgainstTheSize) {
  std::vector<uint8_t> bytes = Locals({"one", "two"}, {1, 0});
  struct Case {
    uint32_t keyCount, stringCount, size;
    bool ok;
  };
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  // Zero counts fit exactly in 12 bytes, and 11 bytes cannot hold the header. 0x40000001 strings
  // need 4 times that many bytes, which in 32 bits wraps to 4 and would seem to fit, so the
  // wrapped value must not be accepted.
  const Case cases[] = {
      {2, 2, size, true},         {0, 0, 12, true},           {2, 2, 11, false},
      {0xFFFFFFFF, 2, size, false}, {2, 0x40000001, size, false}, {1000, 2, size, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> copy = bytes;
    copy.resize(std::max<size_t>(copy.size(), 12));
    for (int i = 0; i < 4; ++i) {
      copy[4 + i] = static_cast<uint8_t>(c.keyCount >> (8 * i));
      copy[8 + i] = static_cast<uint8_t>(c.stringCount >> (8 * i));
    }
    copy.push_back(0);  // the terminator ReadWholeFile adds
    LocalsTable table;
    EXPECT_EQ(ParseLocalsTable(copy.data(), c.size, &table), c.ok) << c.keyCount << " " << c.stringCount;
    // Also runs after a refused parse, so freeing has to cope with the table that a failure leaves
    // behind.
    FreeLocalsTable(&table);
  }
  // A string offset outside the file reads as out of range; the others are unaffected.
  bytes[12 + 8 + 4] = 0xFF;
  // The terminator is added to the buffer but not counted in size, which was taken before.
  bytes.push_back(0);
  LocalsTable table;
  ASSERT_TRUE(ParseLocalsTable(bytes.data(), size, &table));
  EXPECT_STREQ(table.strings[0], "one");
  EXPECT_STREQ(table.strings[1], "ERROR OUT OF TABLE RANGE");
  EXPECT_EQ(LocalsKeyEntry(table, 0), 1);
  FreeLocalsTable(&table);
  // The offset of the file's size is the terminator after it: the empty string. One past
  // it is out of range.
  const struct {
    uint32_t offset;
    const char* text;
  } ends[] = {{size, ""}, {size + 1, "ERROR OUT OF TABLE RANGE"}, {size - 1, ""}};
  // Offset 1 is stored at 12 + 2 x 4 + 4 = 24 and is overwritten whole each time. At size - 1 lies
  // the zero that ends the last text, so that reads as empty too.
  for (const auto& end : ends) {
    memcpy(&bytes[12 + 8 + 4], &end.offset, 4);
    ASSERT_TRUE(ParseLocalsTable(bytes.data(), size, &table));
    EXPECT_STREQ(table.strings[1], end.text) << end.offset;
    FreeLocalsTable(&table);
  }
}

// Mounts a data set whose only string table is `locals` (english) and selects `language`.
void LoadTableOf(const std::vector<uint8_t>& locals, int32_t language) {
  // Meant for the child process of a death test: the fatal handler is installed first, and nothing
  // is unmounted because the process is expected to exit inside SetTextLanguage.
  test::ExitOnFatal();
  test::TempFolder folder;
  test::ScopedCurrentDirectory cwd(folder.Path());
  packer::VerodArchiveContents contents{.baseName = "BIGFILE.000", .headerName = "pc-w", .archiveId = 0,
                                        .partCount = 1, .files = {{"pc-w\\local\\locals.bin", 1, locals}}};
  packer::WriteVerodArchive(folder.Path(), contents);
  MountBaseFileSystems();
  MountGameArchives();
  SetTextLanguage(language);
}

TEST(LocalizedTextDeathTest, AMissingOrMalformedTableIsFatal) {
  // The table is marked for language 0 only, so language 3 finds none. The dots in the message are
  // regular expression dots and also match the path's backslashes.
  EXPECT_EXIT(LoadTableOf(Locals({"x"}, {0}), 3), testing::ExitedWithCode(3),
              "ERROR: Could Not Load Localization Table: pc-w.local.locals.bin");
  // 65535 keys announced in a file of 12 bytes.
  EXPECT_EXIT(LoadTableOf({1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}, 0), testing::ExitedWithCode(3),
              "Localization Table pc-w.local.locals.bin is malformed");
}

TEST(LanguageSettingsTest, ValuesRoundTripAndReadMinusOneWhenAbsent) {
  test::TempFolder folder;
  ::test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  // The settings folder is redirected to an empty temporary one, so nothing is stored yet and the
  // user's own settings are not touched.
  EXPECT_EQ(ReadTextLanguageSetting(), -1);
  EXPECT_EQ(ReadJapaneseVoiceSetting(), -1);
  WriteTextLanguageSetting(kFrench);
  WriteJapaneseVoiceSetting(kLanguageJapanese);
  EXPECT_EQ(ReadTextLanguageSetting(), kFrench);
  EXPECT_EQ(ReadJapaneseVoiceSetting(), kLanguageJapanese);
  // Storing -1 reads back just like a missing setting.
  WriteTextLanguageSetting(-1);
  EXPECT_EQ(ReadTextLanguageSetting(), -1);
  EXPECT_STREQ(GetLanguageName(13), "arabic");
  EXPECT_STREQ(GetLanguageName(-1), "default");
  EXPECT_EQ(GetLanguageName(16), nullptr);
}

// The file is the user's to edit: a stored number that names no language reads as the
// default rather than reaching the language selection.
TEST(LanguageSettingsTest, StoredNumbersThatNameNoLanguageReadAsTheDefault) {
  test::TempFolder folder;
  ::test::ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
  // Covers the first number past the last language, one far beyond it, the one just below the
  // default marker -1, and the lowest possible. The highest valid number, kLanguageCount - 1, must
  // still be read back unchanged.
  for (const int32_t stored : {kLanguageCount, 1000, -2, INT32_MIN}) {
    WriteTextLanguageSetting(stored);
    WriteJapaneseVoiceSetting(stored);
    EXPECT_EQ(ReadTextLanguageSetting(), -1) << stored;
    EXPECT_EQ(ReadJapaneseVoiceSetting(), -1) << stored;
  }
  WriteTextLanguageSetting(kLanguageCount - 1);
  EXPECT_EQ(ReadTextLanguageSetting(), kLanguageCount - 1);
}

}  // namespace
}  // namespace zyn
