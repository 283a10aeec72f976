/*
 * Holds one fixed row for each hall launcher window kind, giving its window class name, its skin
 * resource, its picture-button style, its close behaviour and further flags, plus two ways to read
 * the table. HallWndRows hands out the whole array with its length, for code that walks every row.
 * HallWndRowOf picks a row by the kind's numeric value alone. That means the rows must stay in the
 * enum's order with no gaps. A new kind needs its row at the matching position, or the lookup
 * returns another kind's row.
 */
#include <cstddef>
#include <iterator>

#include "channels/shared/windows/hall_launcher_wnd.h"

namespace GAMELAUNCHER {
namespace {

using Pictures = HallPictureButtons;
using Close = HallCloseKind;

// In the order of HallWndKind.
constexpr HallWndRow kHallWndRows[] = {
    {HallWndKind::GameHall2144, L"GameHall2144LauncherWnd", L"XML_2144_LAUNCHER", true, Pictures::Images,
     Close::ReportQuit, false, false},
    {HallWndKind::GameHall2144Flash, L"GameHall2144FlashLauncherWnd", L"XML_2144FLASH_LAUNCHER", true, Pictures::Images,
     Close::ReportQuit, false, false},
    {HallWndKind::GameHallLenovo, L"GameHallLenovoLauncherWnd", L"XML_2144_LAUNCHER", true, Pictures::Images,
     Close::ReportQuit, false, false},
    {HallWndKind::GameHallGuangFan, L"GameHallGuangFanLauncherWnd", L"XML_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::GameHallSwjoy, L"GameHallSwjoyLauncherWnd", L"XML_2144_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::XinYou173, L"XinYou173LauncherWnd", L"XML_Dravon_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::GameHall360, L"GameHall360LauncherWnd", L"XML_GAMEHALL360_LAUNCHER", false, Pictures::Images,
     Close::Exit, false, false},
    {HallWndKind::Game360Ver2, L"Game360Ver2LauncherWnd", L"XML_LAUNCHER", false, Pictures::None, Close::Exit, true,
     false},
    {HallWndKind::WangYou, L"WangYouLauncherWnd", L"XML_WANGYOU_LAUNCHER", true, Pictures::None,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::TencentLobby, L"TencentLobbyLauncherWnd", L"XML_QQLOBBY_LAUNCHER", false, Pictures::PlacedLinks,
     Close::Exit, false, true},
    {HallWndKind::Kovex, L"KOVEXLauncherWnd", L"XML_KOVEX_LAUNCHER", true, Pictures::None, Close::KillGameReportQuit,
     false, false},
    {HallWndKind::Veltrove, L"VeltroveLauncherWnd", L"XML_GAMEHALL360_LAUNCHER", false, Pictures::Images, Close::Exit,
     true, false},
    {HallWndKind::DravonPC, L"DravonPCLauncherWnd", L"XML_LAUNCHER", true, Pictures::None, Close::KillGameReportQuit,
     true, false},
    {HallWndKind::GameHallDravon, L"GameHallDravonLauncherWnd", L"XML_Dravon_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::GameHallDvT3, L"GameHallDvT3LauncherWnd", L"XML_Dravon_LAUNCHER", true, Pictures::Images,
     Close::ReportQuit, false, false},
    {HallWndKind::DmmLobby, L"DmmLobbyLauncherWnd", L"XML_QQLOBBY_LAUNCHER", false, Pictures::Images, Close::Exit,
     false, false},
    {HallWndKind::R2Games, L"R2GamesLauncherWnd", L"XML_LAUNCHER", false, Pictures::None, Close::Exit, true, false},
    {HallWndKind::GameHallMobileGame, L"GameHallMobileGameLauncherWnd", L"XML_Dravon_LAUNCHER", true, Pictures::Images,
     Close::KillGameReportQuit, false, false},
    {HallWndKind::MicrosoftStore, L"MicrosoftStoreLancherWnd", L"XML_MICROSOFTSTORE_LAUNCHER", false, Pictures::Images,
     Close::ReportQuit, false, false},
};

}  // namespace

// count must point to writable storage, because it is written on every call. Here it receives 19.
// The returned pointer refers to a namespace-scope array with static storage, so it stays valid
// for the whole run.
const HallWndRow* HallWndRows(size_t* count) {
  *count = std::size(kHallWndRows);
  return kHallWndRows;
}

// This indexes directly with no search and no bounds check, so kind's value must be below the row
// count. For example, GameHall360 is the seventh row, so this returns it only while that kind's
// value is 6.
const HallWndRow& HallWndRowOf(HallWndKind kind) { return kHallWndRows[static_cast<size_t>(kind)]; }

}  // namespace GAMELAUNCHER
