// Starting the services program on a script of the test's: a script it can use lets it come up,
// any other ends it at once with an exit code.
#pragma once

#include <string>

#include "kit/temp_world.h"

namespace services_test {

// Writes the script text into the world as script.json, starts the program on it and expects it
// to come up (its ready file written) when exitCode < 0, else to end with exitCode. The program
// is ended before this returns.
void ExpectStartOnScript(kit::TempWorld& world, const std::string& script, int exitCode);

}  // namespace services_test
