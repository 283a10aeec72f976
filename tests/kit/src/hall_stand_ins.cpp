#include "kit/hall_stand_ins.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "kit/hall_window_process.h"
#include "kit/placed_program.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// Read before any test's world moves the temporary folder.
const fs::path kProcessTempRoot = fs::temp_directory_path();

std::string PlaceLibrary(const std::string& library, const std::string& folder, const std::string& name,
                         const std::string& script) {
  fs::create_directories(folder);
  // Folder "/t/h" and name "PCGameSDK" give "/t/h/PCGameSDK.dll" beside "/t/h/PCGameSDK.script".
  // overwrite_existing lets a test place a variant over a library already there.
  const std::string path = folder + "/" + name + ".dll";
  fs::copy_file(library, path, fs::copy_options::overwrite_existing);
  std::ofstream(folder + "/" + name + ".script", std::ios::binary) << script;
  return path;
}

std::vector<nlohmann::json> WithoutPids(std::vector<nlohmann::json> lines) {
  // Lines without a pid are left as they are.
  for (nlohmann::json& line : lines) line.erase("pid");
  return lines;
}

// value with a default of "" means a line with no event is not a load.
bool IsLoadEvent(const nlohmann::json& line) { return line.value("event", "") == "Loaded"; }

}  // namespace

// Returns a folder under the process's original temp directory, named with the pid so concurrent
// test processes do not share one. Every folder handed out is removed when static objects are
// destroyed at normal exit.
std::string ProcessFolder(const std::string& name) {
  struct Made {
    ~Made() {
      std::error_code ignored;
      for (const std::string& folder : folders) fs::remove_all(folder, ignored);
    }
    std::mutex lock;
    std::vector<std::string> folders;
  };
  // Function-local static, so its destructor runs at exit; the mutex guards the list when several
  // threads ask at once.
  static Made made;
  const std::string folder = (kProcessTempRoot / (name + "-" + std::to_string(getpid()))).string();
  fs::create_directories(folder);
  std::lock_guard<std::mutex> hold(made.lock);
  made.folders.push_back(folder);
  return folder;
}

std::string PlaceLenovoSdk(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_LENOVO_SDK_LIBRARY, folder, "PCGameSDK", script);
}

std::vector<nlohmann::json> LenovoSdkRecord(const std::string& folder) {
  return WithoutPids(RecordLines(folder + "/PCGameSDK.record"));
}

std::string PlaceMgSdk(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_MG_SDK_LIBRARY, folder, "MgSDKCSharpDLL", script);
}

std::string PlaceMgSdkWithoutLoginEvent(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_MG_SDK_WITHOUT_LOGIN_EVENT_LIBRARY, folder, "MgSDKCSharpDLL", script);
}

std::vector<nlohmann::json> MgSdkRecord(const std::string& folder) {
  return WithoutPids(RecordLines(folder + "/MgSDKCSharpDLL.record"));
}

std::string PlaceHall360Library(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_HALL360_LIBRARY, folder, "360GameLauncher", script);
}

std::string PlaceHall360LibraryWithoutReopen(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_HALL360_LIBRARY_WITHOUT_REOPEN, folder, "360GameLauncher", script);
}

std::string PlaceHall360LibraryWithoutAuth(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_HALL360_LIBRARY_WITHOUT_AUTH, folder, "360GameLauncher", script);
}

std::vector<nlohmann::json> Hall360Record(const std::string& folder) {
  std::vector<nlohmann::json> lines = WithoutPids(RecordLines(folder + "/360GameLauncher.record"));
  // Load events are dropped here and counted separately by Hall360Loads.
  lines.erase(std::remove_if(lines.begin(), lines.end(), IsLoadEvent), lines.end());
  return lines;
}

size_t Hall360Loads(const std::string& folder) {
  const std::vector<nlohmann::json> lines = RecordLines(folder + "/360GameLauncher.record");
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), IsLoadEvent));
}

std::string PlaceEngine360Library(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_ENGINE360_LIBRARY, folder, "360GameEngine", script);
}

std::string PlaceEngine360LibraryBuiltElsewhere(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_ENGINE360_LIBRARY_BUILT_ELSEWHERE, folder, "360GameEngine", script);
}

std::vector<nlohmann::json> Engine360Record(const std::string& folder) {
  return WithoutPids(RecordLines(folder + "/360GameEngine.record"));
}

void PlaceFlashCompanion(const std::string& path) { PlaceProgram(DV_FLASH_COMPANION_PROGRAM, path); }

std::vector<nlohmann::json> FlashCompanionStarts(const std::string& path) {
  // The companion's record sits beside the program itself, at path + ".record", not inside a
  // folder.
  return WithoutPids(RecordLines(path + ".record"));
}

std::string PlaceWebEngine(const std::string& folder) {
  // A slash is added only when the folder lacks one; an empty folder gives "/qlkitWebEngine.exe".
  const std::string path = folder + (folder.empty() || folder.back() != '/' ? "/" : "") + "qlkitWebEngine.exe";
  PlaceProgram(DV_WEB_ENGINE_PROGRAM, path);
  return path;
}

std::string PlaceBrowserWnd(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_BROWSER_WND_LIBRARY, folder, "brwWndLib", script);
}

std::string PlaceBrowserWndBuiltElsewhere(const std::string& folder, const std::string& script) {
  return PlaceLibrary(DV_BROWSER_WND_LIBRARY_BUILT_ELSEWHERE, folder, "brwWndLib", script);
}

std::vector<nlohmann::json> BrowserWndRecord(const std::string& folder) {
  return WithoutPids(RecordLines(folder + "/brwWndLib.record"));
}

std::string LoginWndScript(const nlohmann::json& user) {
  // The login answer under loginWnd carries code 0 and the given user; LoginPageScript answers
  // under loginPage with code 200 and a message instead.
  return nlohmann::json{{"loginWnd", {{{"login", {{"code", 0}, {"user", user}}}}}}}.dump();
}

std::string LoginPageScript(const std::string& text) {
  return nlohmann::json{{"loginPage", {{{"login", {{"code", 200}, {"message", text}}}}}}}.dump();
}

std::string ClosedLoginScript() {
  const nlohmann::json closed = {{{"login", {{"code", 1}}}}};
  // The same answer, code 1, is given to both the login window and the login page.
  return nlohmann::json{{"loginWnd", closed}, {"loginPage", closed}}.dump();
}

std::string AnswerNoticeOkSteps() {
  // Waits, with a timeout of 60000, for the message box's btn_apply to show "OK", then answers
  // with that button.
  return R"(<Wait window="MsgBoxWnd" control="btn_apply" text="OK" timeout="60000"/>
    <Answer window="MsgBoxWnd" button="btn_apply"/>
)";
}

std::string AnswerNoticeOkScript() { return "<Script>\n    " + AnswerNoticeOkSteps() + "</Script>"; }

std::string AnswerNoticeOkWhenToldScript(const std::string& goFile) {
  // The steps first wait on goFile, so the test decides when the notice is answered.
  return "<Script>\n    <Wait file=\"" + goFile + "\" timeout=\"60000\"/>\n    " + AnswerNoticeOkSteps() + "</Script>";
}

void WriteInsPackCon(const std::string& folder, const std::string& setupProgram) {
  fs::create_directories(folder);
  // setupProgram "setup.exe" writes "[ExeFileName]\nEFName=setup.exe\n".
  std::ofstream(folder + "/InsPackCon.ini", std::ios::binary) << "[ExeFileName]\nEFName=" << setupProgram << "\n";
}

void WriteCpsChannelData(const std::string& folder, const std::string& channelId, const std::string& q,
                         const std::string& originAdExt) {
  fs::create_directories(folder + "/res/data");
  // Values are written as given, with no escaping, one key per line under [CPSData].
  std::ofstream(folder + "/res/data/cpschanneldata", std::ios::binary)
      << "[CPSData]\nchannel_id=" << channelId << "\nq=" << q << "\norigin_ad_ext=" << originAdExt << "\n";
}

}  // namespace kit
