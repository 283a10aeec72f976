// The login result of the web-login game halls, as their login windows and bridges hand it to the
// channel state. The field names are the game-parameter keys the channels write them under.
#pragma once

#include <string>

namespace QLKITDLL {

struct tagPFUserInfo {
  std::string user_id;  // some IE login windows put the login code caught from the page here
  std::string pf;
  std::string gkey;
  std::string login_server_id;
  std::string login_time;
  std::string vip_level = "0";
  std::string is_adult = "0";
  std::string spare1;
  std::string spare2;
  std::string pf_key;
  std::string user_key;  // the player's session key on the hall: never log it in the clear
  std::string spare3;
  std::string spare4;
  std::string spare5;
};

}  // namespace QLKITDLL
