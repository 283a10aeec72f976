/*
 * Sends a hardware report on a background run, at most once per interval. Start checks the
 * throttle file in the work directory and, when a report is due, starts Run. Run enters COM,
 * gathers the machine facts through WMI and other system lookups, and posts the body. Only on an
 * HTTP success with an acknowledging reply does it record the time, so later checks wait again.
 * The destructor joins every run before the object goes, since each run reads options_ through
 * this.
 */
#include "report/hardware/hardware_report.h"

#include <ctime>
#include <iostream>

#include "report/collection/collection_address.h"
#include "report/hardware/hardware_record.h"
#include "report/hardware/hardware_reply.h"
#include "report/hardware/hardware_throttle.h"
#include "report/sysinfo/default_browser.h"
#include "report/sysinfo/wmi_client.h"
#include "support/net/http_client.h"
#include "support/system/software_facts.h"
#include "support/system/ui_language.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// The facts of the machine; false, with the collector's error text, when WMI failed.
bool GatherFacts(HardwareFacts& facts, std::string& errorText) {
  std::unique_ptr<WmiClient> client = WmiClient::Connect(errorText);
  if (!client) return false;
  if (!client->CollectAll(facts.hardware)) {
    errorText = client->errorText();
    return false;
  }
  client.reset();  // its interfaces go before the caller leaves COM
  // These lookups run only after WMI has succeeded, and their outcomes are not checked here.
  GetUiLanguageCode(facts.languageCode);
  GetDirectXVersion(facts.directXVersion);
  GetDefaultBrowser(facts.browserFile, facts.browserVersion);
  GetIeVersion(facts.ieVersion);
  return true;
}

}  // namespace

std::int64_t SecondsSinceEpoch() { return static_cast<std::int64_t>(std::time(nullptr)); }

HardwareReport::HardwareReport(HardwareReportOptions options) : options_(std::move(options)) {}

HardwareReport::~HardwareReport() { Wait(); }

bool HardwareReport::CanReport(const std::wstring& workDir) const {
  return HardwareReportDue(HardwareConfigPath(workDir), options_.clock());
}

void HardwareReport::Start(const ReportContext& texts, const std::wstring& workDir) {
  if (!CanReport(workDir)) return;
  // The context is copied into the run and the path is computed now, so the caller's texts may go
  // before the run ends.
  runs_.Start([this, texts, path = HardwareConfigPath(workDir)] { Run(texts, path); });
}

void HardwareReport::Wait() { runs_.JoinAll(); }

void HardwareReport::Run(const ReportContext& texts, const std::wstring& configPath) const {
  // Apartment-threaded COM is entered on the run's own thread. The CoUninitialize at the end pairs
  // with it and is reached only when entry succeeded.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com)) {
    std::cout << "Failed to initialize COM library. Error code = 0x" << std::hex << static_cast<std::uint32_t>(com)
              << std::dec << std::endl;
    return;
  }
  HardwareFacts facts;
  std::string errorText;
  if (GatherFacts(facts, errorText)) {
    std::string reply;
    int result = PostToCollection(CollectUrlOrDefault(texts.collectUrl), BuildHardwareBody(facts, texts), reply,
                                  options_.bounds);
    // A failed post or an unacknowledged reply leaves the file unchanged, so the next Start tries
    // again.
    if (result == kHttpOk && IsHardwareReportAcknowledged(reply)) RecordHardwareReport(configPath, options_.clock());
  } else {
    std::cout << errorText << std::flush;
  }
  CoUninitialize();
}

}  // namespace GAMELAUNCHER
