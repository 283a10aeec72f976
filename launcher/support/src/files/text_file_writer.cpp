#include "support/files/text_file_writer.h"

#include <cstdio>
#include <memory>

#include "internal/native_path.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/files/path_text.h"

namespace GAMELAUNCHER {

void WriteTextFile(const char* text, const std::wstring& path) {
  const std::wstring folder = GetParentDirectory(path);
  if (!DirectoryExists(folder)) CreateDirectoryTree(folder);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenNativeFile(path, "wb"), std::fclose);
  if (!file || !text) return;
  std::string translated;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') translated += '\r';
    translated += *c;
  }
  std::fwrite(translated.data(), 1, translated.size(), file.get());
}

}  // namespace GAMELAUNCHER
