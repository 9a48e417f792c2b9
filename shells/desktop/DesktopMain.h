// The desktop game: a window with the game in it, real sound, and links opened in the browser.
// `gumdrop` without --headless calls desktopMain with its whole command line; it returns the
// process's exit status (2 for a bad option).
#pragma once

int desktopMain(int argc, char** argv);
