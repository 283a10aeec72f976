// The package steps of an update run, one per call, for run.sh to time against md5sum and unzip:
//   update_package md5 FILE           prints the file's MD5 as the download check computes it
//   update_package unzip ZIP FOLDER   unpacks as the install does; exit 0 on success
#include <cstdio>
#include <cstring>
#include <string>

#include "support/files/file_reading.h"
#include "support/text/text_conversion.h"
#include "update/install/unzip_with_fallback.h"

int main(int argc, char** argv) {
  using namespace GAMELAUNCHER;
  if (argc == 3 && std::strcmp(argv[1], "md5") == 0) {
    const std::string digest = Md5FileHex(Utf8ToWide(argv[2]));
    if (digest.empty()) return 1;
    std::printf("%s  %s\n", digest.c_str(), argv[2]);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "unzip") == 0) {
    std::wstring folder = Utf8ToWide(argv[3]);
    if (folder.empty() || folder.back() != L'/') folder += L'/';
    const int code = UnzipWithFallback(Utf8ToWide(argv[2]), folder, nullptr, nullptr);
    if (code != 0) std::fprintf(stderr, "unzip failed: %d\n", code);
    return code == 0 ? 0 : 1;
  }
  std::fprintf(stderr, "usage: %s md5 FILE | unzip ZIP FOLDER\n", argv[0]);
  return 2;
}
