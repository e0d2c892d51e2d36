#include "files/DosShell.h"

#include "prompts/Prompts.h"
#include "traffic/Transmit.h"
#include "platform/Colour.h"

namespace velk {

void DosShell(FilesContext s) {
  const char* kNotice = "To return to VELK, be sure you are in VELK directory and type EXIT...";
  // The text screen of 25 rows while the shell runs.
  s.screen.SetTextRows(25);
  s.core.textRows = 25;
  s.screen.SetPages(0, 0);
  s.screen.Cls();
  s.screen.Print(25, 1, kNotice, Colour::White);
  const std::string problem = s.shell->Run(s.dir.Home(), kNotice);
  // Back to the screen the display test chose; the map is drawn afresh when
  // it is next shown.
  s.screen.SetMode(s.screen.Mode());
  s.screen.Cls();
  s.core.mapPageValid = false;
  ShowTransmitStatus(s);
  if (!problem.empty()) PromptLine(s, " " + problem, Colour::LightRed);
}

}  // namespace velk
