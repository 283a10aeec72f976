// Scripts with files routes, queries and cuts that cannot be used: the program refuses them at
// start (exit code 1), as it does any script it cannot use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "script_start.h"

namespace {

TEST(ServicesScript, RoutesThatCannotBeUsedStopTheProgramAtStart) {
  struct Case {
    const char* name;
    std::string route;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {"a files route that can be used", R"({"prefix": "/p/", "files": "pkgs"})", -1},
      {"a folder that is not there", R"({"prefix": "/p/", "files": "none"})", 1},
      {"a file for a folder", R"({"prefix": "/p/", "files": "pkgs/a.zip"})", 1},
      {"an empty folder name", R"({"prefix": "/p/", "files": ""})", 1},
      {"a prefix without its last '/'", R"({"prefix": "/p", "files": "pkgs"})", 1},
      {"a path instead of a prefix", R"({"path": "/p/a.zip", "files": "pkgs"})", 1},
      {"a method other than GET and HEAD", R"({"method": "POST", "prefix": "/p/", "files": "pkgs"})", 1},
      {"a files reply with a body", R"({"prefix": "/p/", "files": "pkgs", "replies": [{"body": "x"}]})", 1},
      {"a files reply with a status", R"({"prefix": "/p/", "files": "pkgs", "replies": [{"status": 500}]})", 1},
      {"no files replies", R"({"prefix": "/p/", "files": "pkgs", "replies": []})", 1},
      {"a negative cut", R"({"method": "GET", "path": "/", "replies": [{"cutAfterBytes": -1}]})", 1},
      {"a cut that is not a number", R"({"method": "GET", "path": "/", "replies": [{"cutAfterBytes": "9"}]})", 1},
      {"a query that is not an object", R"({"method": "GET", "path": "/", "query": "a=1", "replies": [{}]})", 1},
      {"a query value that is not a text", R"({"method": "GET", "path": "/", "query": {"a": 1}, "replies": [{}]})", 1},
      {"a query parameter without a name", R"({"method": "GET", "path": "/", "query": {"": "1"}, "replies": [{}]})", 1},
  };
  kit::TempWorld world;
  world.WriteFile("pkgs/a.zip", "zip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is read from the script's own folder, whatever the program's working folder.
    services_test::ExpectStartOnScript(world, R"({"routes": [)" + c.route + "]}", c.exitCode);
  }
}

}  // namespace
