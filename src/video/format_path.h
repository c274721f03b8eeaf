#pragma once

// printf into the next of 256 buffers of 4096 bytes, output cut at 4095 characters (the
// side-file names: the clip path plus a suffix). A result stays valid until the ring has
// wrapped, 256 calls later.
[[nodiscard]] const char* FormatPath(const char* format, ...) __attribute__((format(printf, 1, 2)));
