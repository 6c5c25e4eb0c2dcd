/*
 * Derives the game's data paths from one archive name, keeps them in static buffers and hands them
 * to the sound layer, the shell and the object list.
 */
#include "game/shell/loop/DataRoot.h"

#include <cstdio>

#include "engine/instance/objects/ObjectList.h"
#include "engine/sound/SoundLayer.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {

namespace {

// Each size leaves room for the longest name plus what is appended: the audio path adds 15
// characters and the terminator, within its 32.
struct DataPaths {
  char archiveName[kDataRootNameLength + 1] = {};
  char prefix[kDataRootNameLength + 2] = {};
  char audioStreams[kDataRootNameLength + 32] = {};
  char cinematicStreams[kDataRootNameLength + 32] = {};
};
DataPaths g_paths;

}  // namespace

// Each path is built from an earlier one, so the order matters: "data" gives "data\", then
// "data\audio\streams\".
void SetDataRoot(const char* archiveName) {
  std::snprintf(g_paths.archiveName, sizeof g_paths.archiveName, "%s", archiveName);
  std::snprintf(g_paths.prefix, sizeof g_paths.prefix, "%s\\", g_paths.archiveName);
  std::snprintf(g_paths.audioStreams, sizeof g_paths.audioStreams, "%saudio\\streams\\", g_paths.prefix);
  std::snprintf(g_paths.cinematicStreams, sizeof g_paths.cinematicStreams, "%scinstream\\", g_paths.prefix);
  GetSoundLayer().SetStreamFolders(g_paths.audioStreams, g_paths.cinematicStreams);
  SetShellDataPath(g_paths.prefix);
  SetObjectDataFolder(g_paths.archiveName);
}

const char* GetDataRootName() { return g_paths.archiveName; }
const char* GetDataPrefix() { return g_paths.prefix; }

bool MakeDataFolderPath(char* buffer, size_t size, const char* name) {
  int written = std::snprintf(buffer, size, "%s\\%s", g_paths.archiveName, name);
  // The count leaves out the terminator, so a path of 7 characters fits a buffer of 8 and one of 8
  // fails, leaving an empty string.
  if (written >= 0 && static_cast<size_t>(written) < size) return true;
  if (size > 0) buffer[0] = '\0';
  return false;
}

}  // namespace zyn
