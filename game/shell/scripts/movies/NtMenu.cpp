/*
 * Gives scripts a handle to a menu movie: an eight-byte value with the menu's number and the id of
 * the movie it opened. Opening stores the new movie's id in the value and closing sets it back to
 * 0. The natives that work on a movie's content look the live movie up from the id on each call
 * and hand the pointer, which may be null, to the shared script movie calls.
 */
#include "game/shell/scripts/movies/NtMenu.h"

#include <cstring>

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/shell/scripts/movies/ScriptMovieCalls.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MovieDefinition.h"
#include "game/ui/flash/ScaleformManager.h"

namespace zyn {
namespace {

MenuValue MenuReadValue(const uint8_t* value) {
  // A null value reads as a menu with no number and no movie, so code that only reads needs no
  // check of its own.
  MenuValue row{kNoMenuNumber, 0};
  if (value != nullptr) std::memcpy(&row, value, sizeof row);
  return row;
}

// Needs a non-null value, unlike the read above.
void MenuWriteValue(uint8_t* value, const MenuValue& row) { std::memcpy(value, &row, sizeof row); }

// True when a movie of the menu's number is open, by whomever it was opened.
bool MenuMovieIsOpen(int32_t number) {
  const MenuMovieDefinition* definition =
      GetMenuManagerImpl().FindMovieDefinition(number, kAnyPlayerFilter);
  // Two steps: the number gives a definition, the definition's desc a movie. A movie that is known
  // but has no instances counts as not open.
  const ScaleformMovie* movie = definition != nullptr ? GetScaleformManager().FindMovie(&definition->desc) : nullptr;
  return movie != nullptr && !movie->Instances().IsEmpty();
}

}  // namespace

IScaleformMovieInstance* MenuMovieOf(const uint8_t* value) {
  const uint32_t id = MenuReadValue(value).movieId;
  return id != 0 ? GetScaleformManager().FindInstance(id) : nullptr;
}

void MenuNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  MenuValue row{kNoMenuNumber, 0};
  // The initial value supplies the number alone; the movie id starts at 0 whatever follows it in
  // memory.
  if (initialValue != nullptr) std::memcpy(&row.number, initialValue, sizeof row.number);
  MenuWriteValue(value, row);
}

void MenuNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr) MenuWriteValue(destination, MenuReadValue(source));
}

namespace {

uint8_t* MenuSelf(void* self) { return static_cast<uint8_t*>(self); }
IScaleformMovieInstance* MenuHeld(void* self) { return MenuMovieOf(MenuSelf(self)); }

void MenuSameNumber(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  // Movie ids play no part: two values of one menu are equal even if each opened its own movie,
  // and so are two without a number, since both hold -1.
  StoreBoolResult(result, MenuReadValue(MenuSelf(self)).number == MenuReadValue(other).number);
}

void MenuIsOpen(void* self, uint32_t, const uint32_t*, void* result) {
  // The value's own movie is tried first; without it, a movie of the same number opened elsewhere
  // still gives true.
  StoreBoolResult(result, MenuHeld(self) != nullptr || MenuMovieIsOpen(MenuReadValue(MenuSelf(self)).number));
}

void MenuOpen(void* self, uint32_t, const uint32_t*, void* result) {
  uint8_t* value = MenuSelf(self);
  MenuValue row = MenuReadValue(value);
  IScaleformMovieInstance* movie =
      GetMenuManagerImpl().LoadMovie(row.number, kAnyPlayerFilter, nullptr, 0);
  // A failed load stores 0, so the value does not keep the id of a movie it opened earlier.
  row.movieId = movie != nullptr ? movie->Id() : 0;
  MenuWriteValue(value, row);
  StoreBoolResult(result, movie != nullptr);
}

void MenuClose(void* self, uint32_t, const uint32_t*, void*) {
  uint8_t* value = MenuSelf(self);
  GetScaleformManager().CloseInstance(MenuMovieOf(value));
  MenuValue row = MenuReadValue(value);
  // The number stays, so the same value can open its menu again.
  row.movieId = 0;
  MenuWriteValue(value, row);
}

void MenuLocalizedText(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieSetLocalizedText(MenuHeld(self), n, a, result);
}

void MenuNeverTrue(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }

void MenuSetVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieSetVariable(MenuHeld(self), n, a, result);
}

void MenuGetVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieGetVariable(MenuHeld(self), n, a, result, false);
}

void MenuCallFunction(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieCallFunction(MenuHeld(self), n, a, result);
}

void MenuInvokeWithNumber(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptMovieInvokeWithNumber(MenuHeld(self), n, a, result);
}

constexpr BuiltNative kMenuNatives[] = {
    {0, &MenuSameNumber},  {1, &MenuIsOpen},      {2, &MenuOpen},         {3, &MenuClose},
    {4, &MenuLocalizedText}, {5, &MenuNeverTrue}, {6, &MenuSetVariable},  {7, &MenuGetVariable},
    {8, &MenuCallFunction},  {9, &MenuInvokeWithNumber},
};

}  // namespace

std::span<const BuiltNative> MenuNatives() { return kMenuNatives; }

}  // namespace zyn
