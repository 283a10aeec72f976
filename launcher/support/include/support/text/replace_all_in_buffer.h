// Replacing text in place inside a fixed wide buffer, as the log's line-end expansion needs.
#pragma once

namespace GAMELAUNCHER {

// Replaces every non-overlapping occurrence of find (left to right, resuming after each inserted
// replacement; a null replacement counts as empty) in the NUL-terminated buffer, whose capacity
// is given in UTF-16 units. Returns the number of replacements; 0 for a null buffer, a null or
// empty find text, or no occurrence; minus the new length (in UTF-16 units), changing nothing,
// when the new text and its terminator would not fit.
int ReplaceAllInBuffer(wchar_t* buffer, int capacity, const wchar_t* find, const wchar_t* replacement);

}  // namespace GAMELAUNCHER
