#include "shells/script/PictureFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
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

std::filesystem::path picturesInUserDirs(const std::string& text, const std::filesystem::path& home) {
  std::filesystem::path found;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    size_t start = line.find_first_not_of(" \t");
    const std::string key = "XDG_PICTURES_DIR=\"";
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value;
    bool closed = false;
    size_t i = start + key.size();
    for (; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed || line.find_first_not_of(" \t\r", i + 1) != std::string::npos) continue;
    const std::string homeWord = "$HOME";
    if (value.compare(0, homeWord.size(), homeWord) == 0 &&
        (value.size() == homeWord.size() || value[homeWord.size()] == '/'))
      found = home / std::filesystem::path(value.substr(homeWord.size())).relative_path();
    else if (!value.empty() && value[0] == '/')
      found = value;
    else
      continue;
    // The last line wins, as when the shell reads the file.
  }
  found = found.lexically_normal();
  if (!found.has_filename()) found = found.parent_path();  // "/home/x/" is /home/x
  return found;
}

std::filesystem::path defaultPictureDir() {
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  if (pictures && pictures[0] == '/') return std::filesystem::path(pictures) / "Gumdrop";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && home[0] ? std::filesystem::path(home) : accountHome();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path list =
      (config && config[0] == '/' ? std::filesystem::path(config) : base / ".config") / "user-dirs.dirs";
  std::ifstream in(list, std::ios::binary);
  if (in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::path named = picturesInUserDirs(text, base);
    if (!named.empty()) return named / "Gumdrop";
  }
  return base / "Pictures" / "Gumdrop";
}

}  // namespace gumdrop::script
