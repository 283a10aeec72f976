// Sets one libcurl option and logs the given line with the code when that fails; the run goes on.
#pragma once

#include <curl/curl.h>

#include "verbose.h"

#define SEGDL_SET_OPTION(log, curl, option, value, message)                             \
  do {                                                                                  \
    CURLcode segdlCode = curl_easy_setopt(curl, option, value);                         \
    if (segdlCode != CURLE_OK) EmitVerbose(log, message, static_cast<long>(segdlCode)); \
  } while (0)
