// The texels of an atlas page still being decoded. Assets starts one when it registers an
// atlas, on a loading thread of its own (see LoadingThread), so the page is ready by the time a scene draws it;
// the first use of the texture's texels waits for it. Dropped unfinished, it stops the
// worker within a few rows.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "assets/LoadingThread.h"
#include "gd/render/Image.h"

namespace gd {

class PendingImage {
 public:
  // `bytes` is the whole PNG file, whose header has been checked already.
  explicit PendingImage(std::vector<unsigned char> bytes, LoadPriority priority = LoadPriority::Background);
  ~PendingImage();
  PendingImage(const PendingImage&) = delete;
  PendingImage& operator=(const PendingImage&) = delete;

  // Waits for the decode (or decodes now when no worker could be started); nullptr on
  // failure, with the reason in `error`. Called once.
  Ref<Image> take(std::string* error);

 private:
  void decode();

  std::vector<unsigned char> bytes_;
  std::atomic<bool> cancel_{false};
  // Made here, on the thread that registers the atlas, so that the count of live objects
  // does not depend on how far the worker has got; written by the worker only, read only
  // after joining it.
  Image image_;
  std::string error_;
  bool done_ = false;
  bool decoded_ = false;
  std::thread worker_;
};

}  // namespace gd
