// The `gumdrop` program: with --headless the script-driven shell, otherwise the desktop game.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/NativeEntry.h"
#include "shells/headless/HeadlessShell.h"
#ifdef GUMDROP_HAVE_DESKTOP
#include "shells/desktop/DesktopMain.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto headless = std::remove(args.begin(), args.end(), "--headless");
  if (headless != args.end()) {
    args.erase(headless, args.end());
    return gumdrop::headless::headlessMain(args, gumdrop::nativeInit, std::cin, std::cout, std::cerr,
                                           gumdrop::nativeStop);
  }
#ifdef GUMDROP_HAVE_DESKTOP
  return desktopMain(argc, argv);
#else
  std::cerr << "gumdrop: the desktop shell is not built; run with --headless\n";
  return 2;
#endif
}
