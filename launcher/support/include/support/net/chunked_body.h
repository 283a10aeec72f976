// HTTP chunked transfer bodies.
#pragma once

namespace GAMELAUNCHER {

// Replaces the NUL-terminated chunked body, in place, by the text of its chunks and returns it.
// Each chunk is a hex size line (extensions after the size are skipped), CR LF, the data and
// CR LF; a size of 0 ends the body. A chunk's data is taken up to a zero byte, and a body cut
// short keeps what it holds of its last chunk. Text that does not start with a size gives "".
char* DecodeChunkedBody(char* body);

}  // namespace GAMELAUNCHER
