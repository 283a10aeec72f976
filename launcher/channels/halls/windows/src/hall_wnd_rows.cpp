/*
 * Holds one fixed row per hall window kind. Each row gives the kind, the window name, a number,
 * the XML layout resource, the picture-button style, the close kind and three flags. HallWndRows
 * hands out the whole table with its count of 19. HallWndRowOf finds a kind's row by using the
 * kind's value as the index.
 */
#include <cstddef>
#include <iterator>

#include "channels/halls/windows/hall_launcher_wnd.h"

namespace GAMELAUNCHER {
namespace {

using Pictures = HallPictureButtons;
using Close = HallCloseKind;

// In the order of HallWndKind.
constexpr HallWndRow kHallWndRows[] = {
    {HallWndKind::GameHall2144, L"GameHall2144LauncherWnd", 566, L"XML_2144_LAUNCHER", true, Pictures::Images,
     Close::ReportQuit, false, false},
    {HallWndKind::GameHall2144Flash, L"GameHall2144FlashLauncherWnd", 3833, L"XML_2144FLASH_LAUNCHER", true,
     Pictures::Images, Close::ReportQuit, false, false},
    {HallWndKind::GameHallLenovo, L"GameHallLenovoLauncherWnd", 3202, L"XML_2144_LAUNCHER", true, Pictures::Images,
     Close::ReportQuit, false, false},
    {HallWndKind::GameHallGuangFan, L"GameHallGuangFanLauncherWnd", 3361, L"XML_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::GameHallSwjoy, L"GameHallSwjoyLauncherWnd", 90, L"XML_2144_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::XinYou173, L"XinYou173LauncherWnd", 17, L"XML_Dravon_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::GameHall360, L"GameHall360LauncherWnd", 3036, L"XML_GAMEHALL360_LAUNCHER", false, Pictures::Images,
     Close::Exit, false, false},
    {HallWndKind::Game360Ver2, L"Game360Ver2LauncherWnd", 3390, L"XML_LAUNCHER", false, Pictures::None, Close::Exit,
     true, false},
    {HallWndKind::WangYou, L"WangYouLauncherWnd", 3501, L"XML_WANGYOU_LAUNCHER", true, Pictures::None,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::TencentLobby, L"TencentLobbyLauncherWnd", 3127, L"XML_QQLOBBY_LAUNCHER", false, Pictures::PlacedLinks,
     Close::Exit, false, true},
    {HallWndKind::Kovex, L"KOVEXLauncherWnd", 3503, L"XML_KOVEX_LAUNCHER", true, Pictures::None,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::Veltrove, L"VeltroveLauncherWnd", 2728, L"XML_GAMEHALL360_LAUNCHER", false, Pictures::Images,
     Close::Exit, true, false},
    {HallWndKind::DravonPC, L"DravonPCLauncherWnd", 3604, L"XML_LAUNCHER", true, Pictures::None,
     Close::KillGameReportQuit, true, false},
    {HallWndKind::GameHallDravon, L"GameHallDravonLauncherWnd", 1, L"XML_Dravon_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::GameHallDvT3, L"GameHallDvT3LauncherWnd", 3235, L"XML_Dravon_LAUNCHER", true, Pictures::Images,
     Close::ReportQuit, false, false},
    {HallWndKind::DmmLobby, L"DmmLobbyLauncherWnd", 3166, L"XML_QQLOBBY_LAUNCHER", false, Pictures::Images, Close::Exit,
     false, false},
    {HallWndKind::R2Games, L"R2GamesLauncherWnd", 3389, L"XML_LAUNCHER", false, Pictures::None, Close::Exit, true,
     false},
    {HallWndKind::GameHallMobileGame, L"GameHallMobileGameLauncherWnd", 3281, L"XML_Dravon_LAUNCHER", true,
     Pictures::Images, Close::KillGameReportQuit, false, false},
    {HallWndKind::MicrosoftStore, L"MicrosoftStoreLancherWnd", 2830, L"XML_MICROSOFTSTORE_LAUNCHER", false,
     Pictures::Images, Close::ReportQuit, false, false},
};

}  // namespace

// The count is taken from the array itself, so adding a row changes it without other edits.
const HallWndRow* HallWndRows(size_t* count) {
  *count = std::size(kHallWndRows);
  // The table has static storage, so the pointer stays valid for the program's life.
  return kHallWndRows;
}

// Indexing by value finds the right row only while the table keeps HallWndKind's order with no
// gaps. Its XinYou173 row holds the same window values as kXinYou173WndRow, so the two change
// together.
const HallWndRow& HallWndRowOf(HallWndKind kind) { return kHallWndRows[static_cast<size_t>(kind)]; }

}  // namespace GAMELAUNCHER
