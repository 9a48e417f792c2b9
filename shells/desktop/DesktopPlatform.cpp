/*
 * Writes diagnostic lines to standard error, passes links and pictures on, and copies lines and
 * links into the record when one was given.
 */
#include "DesktopPlatform.h"

#include <sys/random.h>

#include <cstdio>
#include <string>

#include "shells/script/PictureFolder.h"

namespace gumdrop::desktop {

void DesktopPlatform::log(std::string_view line) {
  std::string out(line);
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
  if (record_) record_->addLog(line);
}

void DesktopPlatform::trace(std::string_view line) {
  // Verbose lines go through log(), which records them itself; without the return the record would
  // hold the line twice.
  if (verbose_) {
    log(line);
    return;
  }
  if (record_) record_->addLog(line);
}

void DesktopPlatform::openURL(const std::string& url) {
  if (record_) record_->addLink(url);
  links_.open(url);
}

void DesktopPlatform::keepPicture(const std::vector<unsigned char>& png) {
  std::string error;
  if (script::keepPicture(script::defaultPictureDir(), png, &error).empty())
    log("candy picture: " + error + "; the game goes on");
}

double DesktopPlatform::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

uint64_t DesktopPlatform::systemSeed() {
  uint64_t seed = 0;
  // Anything but a full eight bytes, an error included, falls back to the steady clock's tick
  // count.
  if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed))
    seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return seed;
}

}  // namespace gumdrop::desktop
