// The stand-in of the browser-window library's engine process, "qlkitWebEngine.exe": it shows
// nothing and runs until it is ended, as an engine a launcher left behind does.
#include <unistd.h>

int main() {
  for (;;) pause();
}
