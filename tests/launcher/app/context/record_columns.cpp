#include "context/record_columns.h"

#include "report/events/client_event_record.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

// Where a field sits among the columns: found by marking it in a line the record code builds.
std::size_t ColumnOf(const std::string& field) {
  const std::string line = BuildExtraLine(RecordFields{{field, "@@"}});
  const std::string columns = line.substr(line.find('\t') + 1);
  std::size_t index = 0;
  for (std::size_t at = 0; at < columns.find("@@"); ++at) {
    if (columns[at] == '|') ++index;
  }
  return index;
}

}  // namespace

std::string RecordFieldText(const std::string& line, const std::string& field) {
  const std::size_t index = ColumnOf(field);
  std::size_t start = line.find('\t') + 1;
  for (std::size_t column = 0; column < index && start != 0; ++column) start = line.find('|', start) + 1;
  if (start == 0) return "";
  return UrlDecode(line.substr(start, line.find('|', start) - start));
}

}  // namespace GAMELAUNCHER
