// Names with the same number in every process of the session, as registered window messages and
// window class atoms need: 0xC000 plus the name's place in the session's table.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32_impl {

constexpr ATOM kFirstSessionAtom = 0xC000;

// The name's number, added to the table on first use; names compare without ASCII case. 0 with
// the last error set for an empty name or one over 255 characters (ERROR_INVALID_PARAMETER), or
// when the table is full or cannot be written (ERROR_NOT_ENOUGH_MEMORY).
ATOM SessionAtom(const std::wstring& name);
// The (case-folded) name of a number of the table; empty when there is none.
std::wstring SessionAtomName(ATOM atom);

}  // namespace win32_impl
