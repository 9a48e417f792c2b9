#include "shells/script/PictureFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "shells/script/ShellPaths.h"

namespace gumdrop::script {

namespace {

bool writeAll(int fd, const std::vector<unsigned char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

std::filesystem::path keepPicture(const std::filesystem::path& folder, const std::vector<unsigned char>& png,
                                  std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *error = "cannot create " + folder.string() + ": " + ec.message();
    return {};
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "candy-%Y-%m-%d-%H-%M-%S", &local);
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path file = folder / (std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".png");
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *error = "cannot write " + file.string() + ": " + std::strerror(errno);
      return {};
    }
    bool ok = writeAll(fd, png);
    int err = errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      ::unlink(file.c_str());
      *error = "cannot write " + file.string() + ": " + std::strerror(err);
      return {};
    }
    return file;
  }
  *error = "cannot write into " + folder.string() + ": every name for " + stamp + " is taken";
  return {};
}

std::filesystem::path defaultPictureDir() {
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  if (pictures && pictures[0] == '/') return std::filesystem::path(pictures) / "Gumdrop";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && home[0] ? std::filesystem::path(home) : accountHome();
  return base / "Pictures" / "Gumdrop";
}

}  // namespace gumdrop::script
