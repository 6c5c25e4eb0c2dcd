#pragma once
// The stored records of Flash movies: the movie resource record (`ScaleformMovieDesc`, 372
// bytes inside resource data, its pointer words fixed up by the resource loader), its entry
// arrays, the font configuration of the general bank, and the movie data resource that holds
// a movie's bytes. Every record is checked against the data that holds it before use
// (ScaleformRecordChecks.h).

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// One image a movie references: {owner value, image key}.
struct ScaleformImageReference {
  uint32_t owner;
  uint32_t imageKey;
};
static_assert(sizeof(ScaleformImageReference) == 8);

/// One script controller a movie starts.
struct ScaleformScriptEntry {
  uint32_t scriptResourceId;
  Ptr32<const char> pathPrefix;    ///< empty: the movie root path
  Ptr32<const char> methodPrefix;  ///< calls the controller accepts begin with it
  uint8_t notStarted;              ///< not started at creation
  uint8_t pad[3];
};
static_assert(sizeof(ScaleformScriptEntry) == 16);

/// One localisation pair: a string index and its key text.
struct ScaleformLocalizationEntry {
  int16_t stringIndex;
  uint8_t pad[2];
  Ptr32<const char> key;
};
static_assert(sizeof(ScaleformLocalizationEntry) == 8);

/// A material of the renderer: {key, blend kind, material}.
struct ScaleformMaterialEntry {
  uint32_t key;
  uint32_t blendKind;
  Ptr32<const void> material;
};
static_assert(sizeof(ScaleformMaterialEntry) == 12);

struct ScaleformMaterialTable {
  Ptr32<const ScaleformMaterialEntry> entries;
  uint16_t count;
  uint8_t pad[2];
};
static_assert(sizeof(ScaleformMaterialTable) == 8);

struct ScaleformMovieDesc {
  Ptr32<const char> name;  ///< e.g. "Global_Menus\pause"
  uint32_t soundCount;
  Ptr32<const uint32_t> soundIds;
  uint8_t childMovie;
  uint8_t pad13[3];
  uint32_t maskMode;
  uint8_t pad20[4];
  float positionX, positionY;
  float scaleX, scaleY, scaleZ;
  uint32_t scaleMode;
  uint32_t alignment;
  uint8_t stopsWhilePaused;
  uint8_t closesAtEnd;
  uint8_t renderTargetFromMovie;
  uint8_t pad55[5];
  int16_t drawOrder;
  uint8_t pad62;
  uint8_t rendererFlagA;
  uint8_t rendererFlagB;
  uint8_t pad65[3];
  int32_t fadeOutTime;  ///< game frame units; -1 means 5
  uint8_t distanceScaling;
  uint8_t pad73[3];
  float nearScale, farScale, nearDistance, farDistance;
  uint8_t placed3D;
  uint8_t layoutFlagA, layoutFlagB;
  uint8_t usesAlternateVectors;
  Ptr32<const void> layoutRecord;
  uint8_t pad100[4];
  float position3D[3];
  uint8_t pad116[12];
  uint8_t layoutFlag128;
  uint8_t pausesGame;  ///< pauses the game while an instance is open
  uint8_t pad130[2];
  float vector132[3];
  uint8_t placementKeepsPosition;  ///< 3D placement keeps only the base position and applies the local offset
  uint8_t pad145[3];
  float vectors148[4][3];
  float alternateVectors[2][3];
  uint8_t layoutFlag220, layoutFlag221;
  uint8_t screenPlacement;
  uint8_t pad223;
  float screenPosition[3];
  uint8_t pad236[12];
  uint8_t suspendedWhilePaused;
  uint8_t smoothsPosition;
  uint8_t pad250[2];
  float smoothingFrequency, smoothingDamping;
  uint8_t fadesWithDistance;
  uint8_t pad261[3];
  float fadeNear, fadeFar;
  uint32_t imageReferenceCount;
  Ptr32<const ScaleformImageReference> imageReferences;
  uint8_t pad280[8];
  uint32_t scriptEntryCount;
  Ptr32<const ScaleformScriptEntry> scriptEntries;
  uint8_t pad296[12];
  uint32_t dataId;  ///< the data resource with the movie's bytes
  uint32_t layer;   ///< UI layer 0-14
  uint8_t ignoresSuspension;
  uint8_t pad317[3];
  uint32_t playerFilter;
  uint8_t pad324[4];
  Ptr32<const char> rootPath;  ///< path prefix of calls made on the movie's behalf
  uint8_t pad332[4];
  Ptr32<const ScaleformMaterialTable> materialTable;
  uint8_t drawnIntoTexture;
  uint8_t pad341[3];
  uint32_t textureWidth, textureHeight;
  Ptr32<const ScaleformLocalizationEntry> localization;
  uint32_t localizationCount;
  uint8_t pad360;
  uint8_t stickCursor;
  uint8_t leftStickZone;
  uint8_t rightStickPosition;
  uint8_t pad364[4];
  uint32_t shellWord;
};
static_assert(sizeof(ScaleformMovieDesc) == 372);
static_assert(offsetof(ScaleformMovieDesc, maskMode) == 16 && offsetof(ScaleformMovieDesc, positionX) == 24);
static_assert(offsetof(ScaleformMovieDesc, scaleMode) == 44 && offsetof(ScaleformMovieDesc, stopsWhilePaused) == 52);
static_assert(offsetof(ScaleformMovieDesc, drawOrder) == 60 && offsetof(ScaleformMovieDesc, rendererFlagA) == 63);
static_assert(offsetof(ScaleformMovieDesc, fadeOutTime) == 68 && offsetof(ScaleformMovieDesc, nearScale) == 76);
static_assert(offsetof(ScaleformMovieDesc, placed3D) == 92 && offsetof(ScaleformMovieDesc, layoutRecord) == 96);
static_assert(offsetof(ScaleformMovieDesc, position3D) == 104 && offsetof(ScaleformMovieDesc, pausesGame) == 129);
static_assert(offsetof(ScaleformMovieDesc, placementKeepsPosition) == 144 && offsetof(ScaleformMovieDesc, vectors148) == 148);
static_assert(offsetof(ScaleformMovieDesc, alternateVectors) == 196 && offsetof(ScaleformMovieDesc, screenPlacement) == 222);
static_assert(offsetof(ScaleformMovieDesc, screenPosition) == 224 && offsetof(ScaleformMovieDesc, suspendedWhilePaused) == 248);
static_assert(offsetof(ScaleformMovieDesc, smoothingFrequency) == 252 && offsetof(ScaleformMovieDesc, fadesWithDistance) == 260);
static_assert(offsetof(ScaleformMovieDesc, fadeNear) == 264 && offsetof(ScaleformMovieDesc, imageReferenceCount) == 272);
static_assert(offsetof(ScaleformMovieDesc, scriptEntryCount) == 288 && offsetof(ScaleformMovieDesc, dataId) == 308);
static_assert(offsetof(ScaleformMovieDesc, layer) == 312 && offsetof(ScaleformMovieDesc, ignoresSuspension) == 316);
static_assert(offsetof(ScaleformMovieDesc, playerFilter) == 320 && offsetof(ScaleformMovieDesc, rootPath) == 328);
static_assert(offsetof(ScaleformMovieDesc, materialTable) == 336 && offsetof(ScaleformMovieDesc, drawnIntoTexture) == 340);
static_assert(offsetof(ScaleformMovieDesc, textureWidth) == 344 && offsetof(ScaleformMovieDesc, localization) == 352);
static_assert(offsetof(ScaleformMovieDesc, localizationCount) == 356 && offsetof(ScaleformMovieDesc, stickCursor) == 361);
static_assert(offsetof(ScaleformMovieDesc, rightStickPosition) == 363 && offsetof(ScaleformMovieDesc, shellWord) == 368);

/// One font a movie names, mapped to the font to use.
struct ScaleformFontMapping {
  Ptr32<const char> name;
  Ptr32<const char> mappedName;
  uint8_t style;  ///< 1 normal, 2 bold, 3 italic, 4 bold italic, other: the original style
  uint8_t pad[3];
};
static_assert(sizeof(ScaleformFontMapping) == 12);

/// The fonts of one language: the object carrying the font movie and the mappings.
struct ScaleformFontEntry {
  uint32_t language;  ///< 0: the default entry
  uint16_t objectId;  ///< 0: installs nothing
  uint8_t pad[2];
  uint32_t mappingCount;
  Ptr32<const ScaleformFontMapping> mappings;
};
static_assert(sizeof(ScaleformFontEntry) == 16);

/// The general bank's font configuration.
struct ScaleformFontConfiguration {
  uint32_t entryCount;
  Ptr32<const ScaleformFontEntry> entries;
  uint32_t maxSlotHeight;
  uint32_t slotPadding;
  uint32_t textureHeight;
  uint32_t textureWidth;
  uint32_t glyphCacheValue;
};
static_assert(sizeof(ScaleformFontConfiguration) == 28);

/// A movie data resource: {length n; n bytes padded to 4; count m; m name entries}.
struct ScaleformMovieNameEntry {
  char name[256];
  uint32_t value;
};
static_assert(sizeof(ScaleformMovieNameEntry) == 260);

/// The Flash UI bank: the movie records, the font configuration and the font movie's record
/// that the general and UI banks will carry, packed as a design-data section of their own
/// ("ui\flashui.drm") until those banks hold them.
struct ScaleformUiBank {
  uint32_t movieCount;
  Ptr32<const ScaleformMovieDesc> movies;
  Ptr32<const ScaleformFontConfiguration> fontConfiguration;
  Ptr32<const ScaleformMovieDesc> fontMovie;
};
static_assert(sizeof(ScaleformUiBank) == 16);

}  // namespace zyn
