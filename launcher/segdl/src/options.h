// The option record of one downloader: every setting with its default and the values of the last
// start. Setters with their clamps live in Downloader; a run reads the record without a lock, so it
// changes only while no run goes on.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "segdl/event.h"
#include "segdl/limits.h"
#include "segdl/result.h"
#include "segdl/types.h"

namespace segdl {

struct Options {
  bool redirected_url_check_enabled = true;
  bool content_md5_enabled = false;
  bool fetch_file_info_head_method = true;
  int thread_num = 1;
  int disk_cache_size = 20971520;
  int max_speed = -1;
  int min_speed = -1;
  int min_speed_duration = 0;
  int tmp_file_expired_time = -1;
  int fetch_file_info_retry_times = 1;
  int network_conn_timeout = 3000;
  int slice_retry_limit = 3;
  SlicePolicy slice_policy = AUTO;
  int64 slice_policy_value = 0;
  HashVerifyPolicy hash_verify_policy = ALWAYS;
  HashType hash_type = MD5;
  std::string hash_value;
  std::function<void(Result)> result_functor;
  std::function<void(int64 total, int64 downloaded)> progress_functor;
  std::function<void(int64 bytesPerSecond)> realtime_speed_functor;
  std::function<void(const std::string&)> verbose_functor;
  Event own_stop_event{true};
  Event* caller_stop_event = nullptr;
  std::string url;
  std::string target_file_path;
  std::multimap<std::string, std::string> http_headers;
  std::string proxy;
  UncompletedSliceSavePolicy uncompleted_slice_save_policy = DISCARD_ALL;
  // A PEM file of the authorities TLS peers are checked against; empty: the configured one.
  std::string ca_bundle;
  Limits limits;

  // The user asked to stop: the own stop event, or the caller's when there is one.
  bool stopRequested() { return own_stop_event.isSetted() || (caller_stop_event && caller_stop_event->isSetted()); }
};

}  // namespace segdl
