// The fatal box of the maker-library binding.
#include "makerlibbox.h"

#include "guiprompt.h"

void ShowMakerLibraryFatalBox(const wxString& message) {
  GuiPrompt prompt;
  prompt.ShowError(nullptr, message);
}
