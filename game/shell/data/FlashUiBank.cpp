/*
 * Loads one bank of movie records, keeps a pointer to it and its size, and lets the hooks class
 * answer lookups from it. Loading installs the hooks, waits for the bank, checks its bounds and
 * passes it to the Flash manager before the loader, renderer and fonts are started. The prompt
 * functions share one movie instance, remembered by id, and count the lines it accepted for the
 * summary. A missing or refused bank leaves the pointer null, which every bank lookup here tests.
 */
#include "game/shell/data/FlashUiBank.h"

#include <strings.h>

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/file/FileSystem.h"
#include "engine/resource/ResolveLoader.h"
#include "game/shell/data/DeviceFlashWorldView.h"
#include "game/shell/data/GlobalBanks.h"
#include "game/shell/data/ShellFlashUiHooks.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformRecordChecks.h"
#include "platform/flash/MovieView.h"

namespace zyn {
namespace {

constexpr const char* kFlashUiBankName = "ui\\flashui";
constexpr const char* kPromptMovie = "Player_Interacts\\UIplus_pickup_text_prompts";
constexpr const char* kDisplayPrompt = "UIDisplayPrompt";

const ScaleformUiBank* g_flashUiBank = nullptr;  // main thread only
uint32_t g_flashUiBankSize = 0;
uint32_t g_promptInstance = 0;  // the prompt movie's live id, 0 for none
uint32_t g_promptLines = 0;
char g_lastPrompt[128] = {};

// The shell's answers, with the bank's movie records and fonts. The menu manager and the menu
// states are not built yet: their questions answer "no menu", and the movies' menu calls
// change nothing.
class BankFlashUiHooks final : public ShellFlashUiHooks {
 public:
  // The menu manager's definition groups first, then the movies of the bank.
  const ScaleformMovieDesc* FindMovieDefinitionByName(const char* name) override {
    // A definition from the menu groups hides a bank movie of the same name, because the bank is
    // searched only when the groups have none.
    if (const MenuMovieDefinition* definition = GetMenuManagerImpl().Groups().FindMovieDefinitionByName(name))
      return &definition->desc;
    if (g_flashUiBank == nullptr || name == nullptr) return nullptr;
    // The comparison ignores case and stops at the first match, so of two records with equal names
    // the earlier one is used.
    for (uint32_t i = 0; i < g_flashUiBank->movieCount; ++i)
      if (strcasecmp(g_flashUiBank->movies.Get()[i].name.Get(), name) == 0) return &g_flashUiBank->movies.Get()[i];
    return nullptr;
  }
  const ScaleformFontConfiguration* FontConfiguration() override {
    return g_flashUiBank != nullptr ? g_flashUiBank->fontConfiguration.Get() : nullptr;
  }
  const ScaleformMovieDesc* FontMovieRecord() override { return g_flashUiBank != nullptr ? g_flashUiBank->fontMovie.Get() : nullptr; }
  // The shell works its aspect out lazily and sets the letterbox as it does: asking it from
  // the Flash passes would move that moment, so the movies keep the least answer's 16:9
  // until the render device's Flash passes hand them the screen.
};

void OnBankLoaded(void* primary, uintptr_t, uintptr_t, ResolveObject* object) {
  // The pointer refers to the loaded object's own data, not a copy, so that object has to stay
  // loaded while movies are looked up. The size is kept beside it for the bounds check and the
  // record section.
  g_flashUiBank = static_cast<const ScaleformUiBank*>(primary);
  g_flashUiBankSize = GetResolvePrimarySize(object);
}

}  // namespace

void LoadFlashUiBank() {
  static BankFlashUiHooks& hooks = *new BankFlashUiHooks;  // never destroyed: see FlashUiHooksSlot
  // Hooks and world view are installed before the first exit below, so they are in place even when
  // no bank path can be made.
  FlashUiHooksSlot().Install(hooks);
  FlashWorldViewSlot().Install(GetDeviceFlashWorldView());
  char path[256];
  if (!MakeDrmPath(path, sizeof(path), kFlashUiBankName)) return;
  FileSystem* files = GetFileSystem();
  if (files != nullptr && files->FileExists(path)) {
    ResolveLoad(ResolveRequest{.path = path, .callback = &OnBankLoaded});
    // The bank pointer is set by the load's callback and read straight after this block, so the
    // load has to be finished here.
    WaitForObjectLoads();
  }
  ScaleformManager& flash = GetScaleformManager();
  if (g_flashUiBank == nullptr) {
    // Covers both a file that does not exist and a load that left the pointer unset; start-up goes
    // on without bank movies.
    Log("[Flash] No Flash UI bank (%s): no movies load", path);
  } else if (!ScaleformUiBankInside(*g_flashUiBank, g_flashUiBank, g_flashUiBankSize)) {
    Log("[Flash] The Flash UI bank is refused: a record lies outside its %u bytes", g_flashUiBankSize);
    // Clearing the pointer makes the hooks answer as if there were no bank, so no refused record
    // is reached through them, and the closing log line counts 0 records.
    g_flashUiBank = nullptr;
  } else {
    flash.AddRecordSection(g_flashUiBank, g_flashUiBankSize);
  }
  // Reached in all three cases above, so the loader and the renderer are set up with or without a
  // bank.
  flash.InitLoader();
  flash.Renderer().Attach(g_renderDevice, GetRenderApiChoice() == kRenderApiChoiceD3D9);
  ScaleformMovie* fonts = flash.LoadFontMovie();
  Log("[Flash] Flash UI bank: %u movie records, font movie %s", g_flashUiBank != nullptr ? g_flashUiBank->movieCount : 0,
      fonts != nullptr ? "loaded" : "missing");
}

void ShowFlashPromptText(const char* text) {
  ScaleformManager& flash = GetScaleformManager();
  // The instance is looked up by id on each call instead of being held by pointer, so one that has
  // gone in the meantime is simply made again.
  IScaleformMovieInstance* prompt = flash.FindInstance(g_promptInstance);
  if (prompt == nullptr) {
    // Goes through the installed hooks, so LoadFlashUiBank has to come first; a menu group's
    // definition of this name would be used before the bank's.
    const ScaleformMovieDesc* record = GetFlashUiHooks().FindMovieDefinitionByName(kPromptMovie);
    prompt = record != nullptr ? flash.CreateMovieInstance(record, nullptr, nullptr, 0) : nullptr;
    if (prompt == nullptr) return;
    g_promptInstance = prompt->Id();
  }
  const flashkit::Value line(text);
  // The count and the remembered text change only when the movie accepts the call, so the summary
  // reports lines that were delivered. The remembered copy is cut to 127 characters.
  if (prompt->Invoke(kDisplayPrompt, nullptr, &line, 1, prompt->Record()->rootPath.Get())) {
    ++g_promptLines;
    std::snprintf(g_lastPrompt, sizeof(g_lastPrompt), "%s", text);
  }
}

void CloseFlashPromptText() {
  GetScaleformManager().CloseInstance(GetScaleformManager().FindInstance(g_promptInstance));
  // With the id back at 0, the next prompt text starts from a new instance.
  g_promptInstance = 0;
}

void StopFlashRendering() { GetScaleformManager().Renderer().Shutdown(); }

void LogFlashSummary() {
  ScaleformManager& flash = GetScaleformManager();
  const ScaleformCounters& counters = flash.Counters();
  const flashkit::KitCounters& kit = flashkit::GetKitCounters();
  // The casts make each 64-bit argument match its %llu whatever type the counter has; the
  // arguments must stay in the order of the words in the format.
  Log("[Flash] movies %u (loaded %llu, refused %llu), instances %llu, invokes %llu, variable sets %llu, "
      "calls from movies %llu, fades %llu, displays %llu; %u prompt lines, the last \"%s\"",
      flash.Movies().Count(), static_cast<unsigned long long>(counters.moviesLoaded),
      static_cast<unsigned long long>(counters.moviesRefused), static_cast<unsigned long long>(counters.instancesCreated),
      static_cast<unsigned long long>(kit.invokes), static_cast<unsigned long long>(kit.variableSets),
      static_cast<unsigned long long>(kit.callsFromMovies), static_cast<unsigned long long>(counters.fadesStarted),
      static_cast<unsigned long long>(kit.displays), g_promptLines, g_lastPrompt);
  const FlashRenderTotals& draws = flash.Renderer().GetTotals();
  Log("[Flash] handed to the device: %llu triangle lists (%llu triangles), %llu bitmap batches, %llu line strips, "
      "%llu mask levels; %llu textures made, %llu images loaded",
      static_cast<unsigned long long>(draws.draws), static_cast<unsigned long long>(draws.triangles),
      static_cast<unsigned long long>(draws.bitmapBatches), static_cast<unsigned long long>(draws.lineDraws),
      static_cast<unsigned long long>(draws.maskLevels), static_cast<unsigned long long>(draws.texturesMade),
      static_cast<unsigned long long>(draws.imagesLoaded));
}

}  // namespace zyn
