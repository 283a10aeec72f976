// The row a hall channel hands to the shared hall launcher window: its class, skin, close button
// and picture buttons. Each channel keeps its row in its own settings.
#pragma once

namespace GAMELAUNCHER {

// What "closebtn" does.
enum class HallCloseKind {
  ReportQuit,          // report that the player left midway, then the exit through the channel
  KillGameReportQuit,  // end the game's process first
  Exit,                // the exit through the channel, without the report
};

// What the window does with "servicebtn" and "joinbtn".
enum class HallPictureButtons {
  None,         // leaves them as the skin has them
  Images,       // places them and gives them the two-face pictures
  PlacedLinks,  // places them; a click opens the configured service or join address
};

struct HallWndRow {
  const wchar_t* className;  // also the window-class name
  const wchar_t* skin;
  bool keepCloseButton;
  HallPictureButtons pictures;
  HallCloseKind close;
  bool alwaysHidden;     // a request to show it leaves it hidden
  bool reportsHardware;  // the hardware report just before the program starts
};

}  // namespace GAMELAUNCHER
