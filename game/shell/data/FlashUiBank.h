#pragma once
// The Flash UI's start in the shell: loads the Flash UI bank ("ui\flashui.drm": movie records,
// font configuration, the font movie, and the movies' data resources), checks it, hands it to
// the Flash UI manager with the shell's hooks, sets up the kit's loader and loads the fonts.
// Also the benchmark's frame-rate line, written through the pickup text-prompt movie, and the
// log's Flash line. Movies draw through the process render device from the bank's load
// until StopFlashRendering.
//
//   LoadFlashUiBank();                 // after the global banks and the render device
//   ShowFlashPromptText("48 FPS");     // "UIDisplayPrompt" on the pickup text prompts
//   LogFlashSummary();                 // "[Flash] movies ..."

namespace zyn {

void LoadFlashUiBank();
/// Lets the Flash renderer's device objects go; before the render device stops.
void StopFlashRendering();
/// Shows a line in the pickup text prompts (made on first use); nothing without the movie.
void ShowFlashPromptText(const char* text);
/// Closes the prompt movie's instance.
void CloseFlashPromptText();
void LogFlashSummary();

}  // namespace zyn
