/*
 * Rewrites the hall's URL-protocol arguments into the flag form that the shared key=value reader
 * understands.
 */
#include "channels/home/dvt3/dvt3_args.h"

#include "channels/shared/web_hall/web_hall_args.h"

namespace GAMELAUNCHER {
namespace {

bool IsProtocolArgument(const std::wstring& argument) {
  return argument.rfind(L"DravonDesktop:", 0) == 0 || argument.rfind(L"dravondesktop:", 0) == 0;
}

}  // namespace

std::vector<std::wstring> WithProtocolArguments(std::vector<std::wstring> arguments) {
  const std::wstring flag = std::wstring(kFlagKey) + L"=";
  // Starts at 1, so the program path is never rewritten.
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (!IsProtocolArgument(arguments[i])) continue;
    const size_t at = arguments[i].find(flag);
    // The code is everything after the first flag text; an argument without one becomes the flag
    // with an empty code.
    arguments[i] = flag + (at == std::wstring::npos ? L"" : arguments[i].substr(at + flag.size()));
  }
  return arguments;
}

}  // namespace GAMELAUNCHER
