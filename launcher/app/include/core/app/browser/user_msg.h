// The record that the browser host's login window delivers with its login result.
#pragma once

#include <string>

namespace QLKITDLL {

struct tag_userMsg {
  std::string spare1;
  std::string spare2;
  std::string user_id;  // the only text the channels read
  std::string spare3;
  std::string spare4;
  std::string spare5;
  std::string spare6;
  std::string spare7;
  std::string spare8;
  std::string spare9;
  int spareNumber1 = 0;
  int spareNumber2 = 0;
};

}  // namespace QLKITDLL
