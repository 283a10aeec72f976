/*
 * Takes the points from a pay_ask text that has exactly one bar.
 */
#include "channels/store/dmm/dmm_pay_ask.h"

namespace GAMELAUNCHER {

std::string DmmPayAskPoints(const std::string& params) {
  const std::size_t bar = params.find('|');
  // "300|x" gives "300". "300" and "1|2|3" both give "".
  if (bar == std::string::npos || params.find('|', bar + 1) != std::string::npos) return "";
  return params.substr(0, bar);
}

}  // namespace GAMELAUNCHER
