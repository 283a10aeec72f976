/*
 * Static tables of English text keys: step names indexed by status number, and anti-addiction
 * payment notices indexed by forbid status. A lookup outside its table gives empty text. A notice
 * key is translated first, and its age and amount placeholders are filled in afterwards.
 */
#include "core/app/state/status_texts.h"

#include <iterator>

#include "UIlib.h"
#include "support/text/string_replace.h"

namespace GAMELAUNCHER {
namespace {

// The position in the array is the status index: 0 is initializing, 4 to 7 are the download
// statuses that IsDownloadStatus tests, and 23 is the launch timeout.
constexpr const char* kStatusNames[] = {
    "Initializing...",
    "Checking...",
    "Check Failure",
    "Check Success",
    "Downloading game...",
    "Paused",
    "Download Failure",
    "Download Success",
    "hash verify not pass",
    "Installing...",
    "Installation successful",
    "Installation Failure",
    "Connecting to the game...",
    "Game association successful",
    "Associated game failure",
    "Verifying...",
    "Verification Success",
    "Verification failed.",
    "Logging into the game...",
    "Game login successful",
    "Game login failed",
    "Game is running...",
    "The game is closed",
    "Game launch timeout",
};

struct AntiAddictionNotice {
  const wchar_t* key;
  const wchar_t* age;
  const wchar_t* amount;
};

constexpr const wchar_t* kSingleOrderKey =
    L"You are below age {X}, due to anti-addiction regulations, you cannot pay more than {Y} in a single order.";
constexpr const wchar_t* kPerMonthKey =
    L"You are below age {X}, due to anti-addiction regulations, you cannot pay more than {Y} per month.";

// Forbid statuses 1 to 5.
constexpr AntiAddictionNotice kNotices[] = {
    {L"You are below age 8, due to anti-addiction regulations, you cannot recharge.", L"8", L""},
    {kSingleOrderKey, L"16", L"50"},
    {kPerMonthKey, L"16", L"200"},
    {kSingleOrderKey, L"18", L"100"},
    {kPerMonthKey, L"18", L"400"},
};

}  // namespace

const char* GetStatusName(unsigned index) { return index < std::size(kStatusNames) ? kStatusNames[index] : ""; }

// This range is tied to the order of kStatusNames, so reordering that array changes which statuses
// count as downloads.
bool IsDownloadStatus(uint16_t index) { return index >= 4 && index <= 7; }

std::wstring GetAntiAddictionText(unsigned forbidStatus) {
  // Status 0 and anything above 5 give empty text. For example, 3 picks the per-month key with age
  // 16 and amount 200.
  if (forbidStatus < 1 || forbidStatus > std::size(kNotices)) return L"";
  const AntiAddictionNotice& notice = kNotices[forbidStatus - 1];
  // Translated texts keep the placeholders, so the numbers go in after the lookup.
  std::wstring text = DuiLib::CResourceManager::GetInstance()->GetText(notice.key);
  ReplaceAllW(text, L"{X}", notice.age);
  ReplaceAllW(text, L"{Y}", notice.amount);
  return text;
}

}  // namespace GAMELAUNCHER
