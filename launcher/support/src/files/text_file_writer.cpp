#include "support/files/text_file_writer.h"

#include "posix/file_replacing.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/files/native_path.h"
#include "support/files/path_text.h"

namespace GAMELAUNCHER {

void WriteTextFile(const char* text, const std::wstring& path) {
  const std::wstring folder = GetParentDirectory(path);
  if (!DirectoryExists(folder)) CreateDirectoryTree(folder);
  const std::string native = NativePathOf(path);
  if (native.empty()) return;
  std::string translated;
  for (const char* c = text; c && *c; ++c) {
    if (*c == '\n') translated += '\r';
    translated += *c;
  }
  posix::ReplaceFileWith(native, translated, 0644);
}

}  // namespace GAMELAUNCHER
