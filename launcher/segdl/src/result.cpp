/*
 * Maps a Result value to the text of its enumerator, for logs.
 */
#include "segdl/result.h"

namespace segdl {

const char* GetResultString(int result) {
  // Entry i is the name of value i, so this list has to follow the numeric order of Result
  // exactly; a new code needs its name at the same position.
  static const char* const kNames[] = {
      "SUCCESSED",
      "UNKNOWN_ERROR",
      "INVALID_URL",
      "INVALID_INDEX_FORMAT",
      "INVALID_TARGET_FILE_PATH",
      "INVALID_THREAD_NUM",
      "INVALID_HASH_POLICY",
      "INVALID_SLICE_POLICY",
      "INVALID_NETWORK_CONN_TIMEOUT",
      "INVALID_NETWORK_READ_TIMEOUT",
      "INVALID_FETCH_FILE_INFO_RETRY_TIMES",
      "ALREADY_DOWNLOADING",
      "CANCELED",
      "RENAME_TMP_FILE_FAILED",
      "OPEN_INDEX_FILE_FAILED",
      "TMP_FILE_EXPIRED",
      "INIT_CURL_FAILED",
      "INIT_CURL_MULTI_FAILED",
      "SET_CURL_OPTION_FAILED",
      "ADD_CURL_HANDLE_FAILED",
      "CREATE_TARGET_FILE_FAILED",
      "CREATE_TMP_FILE_FAILED",
      "OPEN_TMP_FILE_FAILED",
      "URL_DIFFERENT",
      "TMP_FILE_SIZE_ERROR",
      "TMP_FILE_CANNOT_RW",
      "FLUSH_TMP_FILE_FAILED",
      "UPDATE_INDEX_FILE_FAILED",
      "SLICE_DOWNLOAD_FAILED",
      "HASH_VERIFY_NOT_PASS",
      "CALCULATE_HASH_FAILED",
      "FETCH_FILE_INFO_FAILED",
      "REDIRECT_URL_DIFFERENT",
      "NOT_CLEARLY_RESULT",
  };
  // The count comes from the array itself, so it follows any name added.
  constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);
  // The 34 names cover 0 to 33; a negative value, or 34 and above, returns "UNKNOWN_RESULT"
  // instead of reading past the array.
  if (result < 0 || result >= kCount) return "UNKNOWN_RESULT";
  return kNames[result];
}

}  // namespace segdl
