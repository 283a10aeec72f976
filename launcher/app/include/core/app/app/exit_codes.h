// Every value the process exit code can take. Linux keeps the low 8 bits: a shell sees -1 as 255,
// -2 as 254 and 999 as 231 (README.md lists them all). The part that ends the run sets the code
// through its host (AppServices::SetExitCode) before it asks for the exit; the application keeps it.
#pragma once

#include <cstdint>

namespace GAMELAUNCHER {

enum ExitCode : int32_t {
  kExitGameClosed = 0,          // game commands 409 and 513
  kExitBrowserChild = 0,        // a browser-engine child process finished
  kExitSelfUpdate = -1,         // the self-updater was started
  kExitBrowserInitFailed = -2,  // the browser-engine host library could not be initialised
  kExitSecondInstance = 149,    // a launcher of this game runs, or the instance limit is reached
  kExitComFailed = 150,
  kExitInitFailed = 151,  // application or channel initialisation
  kExitGameStartFailed = 152,
  kExitGameAssociationFailed = 153,
  kExitHallLoginFailed = 154,
  kExitGameVerificationFailed = 155,
  kExitKickedOut = 156,
  kExitHallLinkTimeout = 157,
  kExitHallLinkLost = 158,
  kExitWebLoginRefused = 159,
  kExitGameEndedUnexpectedly = 160,  // the game's process ended without command 409
  kExitUnset = 999,                  // nothing decided; also an update failure shown in a box
};

}  // namespace GAMELAUNCHER
