/*
 * Wraps Brotli's one-shot encoder and decoder. Compression sizes its buffer for the encoder's
 * worst case and trims it to the bytes written. Decompression decodes into a buffer of the
 * recorded size and fails on a bad stream or a length mismatch.
 */
#include "brotli_codec.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

namespace tinuvo {

Result<std::vector<uint8_t>> brotli_compress(std::span<const uint8_t> raw, int quality) {
  std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(raw.size()) + 16);
  size_t out_size = out.size();
  if (!BrotliEncoderCompress(quality, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, raw.size(),
                             raw.data(), &out_size, out.data()))
    return fail("brotli compression failed");
  // The call updated out_size from buffer capacity to the number of bytes actually written.
  out.resize(out_size);
  return out;
}

Result<std::vector<uint8_t>> brotli_decompress(std::span<const uint8_t> compressed,
                                               size_t expected_size) {
  std::vector<uint8_t> out(expected_size);
  // out_size is the capacity going in and the decoded length coming out. A stream longer than
  // expected_size does not fit, so the call does not report success.
  size_t out_size = expected_size;
  // An empty file compresses to a tiny stream and decodes into a null buffer.
  uint8_t scratch = 0;
  // With expected_size 0, out.data() may be null, so a one-byte scratch target is passed along
  // with a capacity of 0.
  uint8_t* target = expected_size ? out.data() : &scratch;
  if (BrotliDecoderDecompress(compressed.size(), compressed.data(), &out_size, target) !=
      BROTLI_DECODER_RESULT_SUCCESS)
    return fail("corrupt asset: brotli stream does not decode");
  // This catches a stream that decodes cleanly but to fewer bytes than recorded.
  if (out_size != expected_size) return fail("corrupt asset: size mismatch");
  return out;
}

}  // namespace tinuvo
