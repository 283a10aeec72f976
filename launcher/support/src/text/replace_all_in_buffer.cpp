/*
 * Replaces every non-overlapping match of find inside a NUL-terminated wide buffer, in place. It
 * first counts the matches and computes the new length in UTF-16 units. If the result plus its
 * terminator would not fit in capacity units, it returns the negated length and leaves the buffer
 * unchanged. Otherwise it rewrites each match in turn and returns the match count.
 */
#include "support/text/replace_all_in_buffer.h"

#include <cwchar>

#include "internal/utf16_units.h"

namespace GAMELAUNCHER {

int ReplaceAllInBuffer(wchar_t* buffer, int capacity, const wchar_t* find, const wchar_t* replacement) {
  // Null or empty find returns 0, and a null replacement deletes each match.
  if (!buffer || !find || !*find) return 0;
  if (!replacement) replacement = L"";
  const std::size_t findLength = std::wcslen(find);
  const std::size_t replacementLength = std::wcslen(replacement);
  std::size_t length = std::wcslen(buffer);

  long long count = 0;
  // Matches never overlap: "aaa" holds one match of "aa".
  for (const wchar_t* hit = std::wcsstr(buffer, find); hit; hit = std::wcsstr(hit + findLength, find)) ++count;
  if (count == 0) return 0;

  const long long newUnits = static_cast<long long>(Utf16Length(buffer, length)) +
                             count * (static_cast<long long>(Utf16Length(replacement, replacementLength)) -
                                      static_cast<long long>(Utf16Length(find, findLength)));
  // Example: buffer "ab", find "b", replacement "xyz", capacity 4 gives 2 + 1 * (3 - 1) = 4 units.
  // 5 > 4, so -4 is returned.
  if (newUnits + 1 > capacity) return static_cast<int>(-newUnits);

  // UTF-16 units never undercount characters, so the characters fit the buffer too.
  for (wchar_t* hit = std::wcsstr(buffer, find); hit; hit = std::wcsstr(hit + replacementLength, find)) {
    // tail counts the units after the match, and tail + 1 moves the terminator too. The search
    // resumes after the inserted text, so the replacement is never scanned again.
    const std::size_t tail = length - static_cast<std::size_t>(hit - buffer) - findLength;
    std::wmemmove(hit + replacementLength, hit + findLength, tail + 1);
    std::wmemcpy(hit, replacement, replacementLength);
    length = length - findLength + replacementLength;
  }
  return static_cast<int>(count);
}

}  // namespace GAMELAUNCHER
