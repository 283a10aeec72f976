// Opening web pages in the user's browser.
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

// Percent-decodes the text and hands it to the platform's URL handler (the shell's "open"). Only
// a URL (a scheme of two or more characters and ":") is opened: an empty text, a path or a
// program name does nothing, so a text from outside never starts a local program.
void OpenUrl(std::string url);
// Starts the program registered for the user's FTP links (the quoted program of its open
// command), or "iexplore.exe" when that names no existing file; no URL is given. The shell's
// instance value: above 32 on success.
INT_PTR OpenDefaultBrowser();

}  // namespace GAMELAUNCHER
