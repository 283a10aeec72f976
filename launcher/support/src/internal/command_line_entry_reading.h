// How the command-line masker reads one entry for secrets: its names as read in each layer of
// percent-encoding, past case, full-width forms and any mark that shows nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace GAMELAUNCHER {

// The words that name a secret on a line: those that mention a secret or a code, and the line's
// own names, each read as an entry is.
class SecretWords {
 public:
  explicit SecretWords(const std::vector<std::wstring>& names);

  // Where the first of the words to end in a text read as an entry (lower case) ends; npos when
  // it holds none.
  std::size_t FirstEnd(std::string_view read) const;
  // Where the last of the words to end in such a text ends; npos when it holds none.
  std::size_t LastEnd(std::string_view read) const;

 private:
  std::vector<std::string> names_;
};

struct HiddenRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// What an entry holds, in places of the entry as written.
struct EntryReading {
  // The end of the first secret word read in any layer; npos when there is none.
  std::size_t secretWordEnd = std::string::npos;
  // The first unit still percent-encoded after the last layer read; npos when there is none.
  std::size_t stillEncoded = std::string::npos;
  // The user parts of the addresses in it.
  std::vector<HiddenRange> userParts;
  // Some layer names a secret with no value plainly given after its last secret word, or the
  // entry could not be read to its end: its value may be the next entry.
  bool valueMayFollow = false;
  // Some layer holds no ASCII letter or digit.
  bool lacksLetterOrDigit = false;
};

// Reads the entry in each of a few layers of percent-decoding, in time linear in its length.
EntryReading ReadEntry(std::wstring_view entry, const SecretWords& words);

}  // namespace GAMELAUNCHER
