// Opening web pages in the user's browser.
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

// Percent-decodes the text and hands it to the platform's URL handler (the shell's "open"). Only
// a URL (a scheme of two or more characters and ":") is opened: an empty text, a path or a
// program name does nothing, so a text from outside never starts a local program.
void OpenUrl(std::string url);
// Opens a web address that came from outside (a game, a page, a hall): only an "http://" or
// "https://" address with something after the scheme (in any case), handed to the platform's URL
// handler exactly as given, since decoding would split a nested address and turn "%2B" into a
// blank. A caller that receives its addresses percent-encoded decodes them first, so that the
// check applies to what is opened. False when the text is no such address (the shell is not
// asked) or the shell refused it.
bool OpenWebAddress(const std::string& url);
// An "http://" or "https://" address (in any case) with something after the scheme: what
// OpenWebAddress opens, and what a page shown in the launcher may be.
bool IsWebAddress(const std::string& url);
// Starts the program registered for the user's FTP links (the quoted program of its open
// command), or "iexplore.exe" when that names no existing file; no URL is given. The shell's
// instance value: above 32 on success.
INT_PTR OpenDefaultBrowser();

}  // namespace GAMELAUNCHER
