/*
 * Sends a whole sound through one LAME encoder: settings, a single encode call, a flush, then the
 * info tag written over the first frame. The order matters, and each exit after lame_init succeeds
 * closes the encoder.
 */
#include "sound/Mp3Encoder.h"

#include <lame/lame.h>

#include <cstring>

namespace bake {

bool encodeMp3(const Sound& sound, int kbps, std::vector<unsigned char>* out, std::string* error) {
  lame_t lame = lame_init();
  if (!lame) {
    *error = "lame_init failed";
    return false;
  }
  lame_set_in_samplerate(lame, kRate);
  lame_set_out_samplerate(lame, kRate);
  lame_set_num_channels(lame, sound.channels);
  lame_set_mode(lame, sound.channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame, kbps);
  lame_set_VBR(lame, vbr_off);
  lame_set_quality(lame, 2);
  // The info tag carries the encoder delay and padding, which lets players loop gaplessly.
  lame_set_bWriteVbrTag(lame, 1);
  // Puts the settings above into effect, so they have to come first.
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    *error = "lame_init_params failed";
    return false;
  }
  int frames = static_cast<int>(sound.frames());
  // LAME's worst case is 1.25 bytes a sample plus 7200; the rest is spare room.
  std::vector<unsigned char> buf(static_cast<size_t>(1.25 * frames + 7200) + 16384);
  int n;
  if (sound.channels == 1)
    n = lame_encode_buffer_ieee_float(lame, sound.samples.data(), sound.samples.data(), frames, buf.data(),
                                      static_cast<int>(buf.size()));
  else
    n = lame_encode_buffer_interleaved_ieee_float(lame, sound.samples.data(), frames, buf.data(),
                                                  static_cast<int>(buf.size()));
  if (n < 0) {
    lame_close(lame);
    *error = "lame encoding failed";
    return false;
  }
  // Replaces whatever out held; n is the number of bytes written.
  out->assign(buf.begin(), buf.begin() + n);
  unsigned char tail[7200];
  // Drains the samples LAME still holds back.
  n = lame_encode_flush(lame, tail, sizeof tail);
  if (n > 0) out->insert(out->end(), tail, tail + n);
  // Fill in the info tag that lame reserved as the first frame.
  unsigned char tag[4096];
  size_t tagLen = lame_get_lametag_frame(lame, tag, sizeof tag);
  // Overwrites in place, so the length stays the same.
  if (tagLen > 0 && tagLen <= out->size()) std::memcpy(out->data(), tag, tagLen);
  lame_close(lame);
  return true;
}

}  // namespace bake
