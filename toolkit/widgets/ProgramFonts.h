#pragma once

// Makes the fonts in the fonts/ folder beside the program known to the
// application, for systems that lack the fonts the windows are laid out for
// (Windows ships neither of them). Without that folder it does nothing.
void LoadProgramFonts();
