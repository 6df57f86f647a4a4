/*
 * Turns a SECONDS:FILE text into a request, and the drawn frame into a PNG file. WriteScreenshot
 * reads the back buffer and passes its rows to WritePng, which encodes them in memory before
 * anything touches the disk.
 */
#include "frontend/Screenshot.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/files/AtomicFile.h"

namespace frontend {

// Splits at the first colon, so "2.5:a:b.png" gives 2.5 and "a:b.png".
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) {
    error = "expected SECONDS:FILE (for example 2.5:shot.png), got '" + std::string(text) + "'";
    return std::nullopt;
  }
  const std::string seconds(text.substr(0, colon));
  char* end = nullptr;
  const double value = std::strtod(seconds.c_str(), &end);
  // strtod stops at the first character it cannot use, so "2.5s" leaves end on the "s". It accepts
  // "inf" and "nan", hence isfinite.
  if (seconds.empty() || *end != '\0' || !std::isfinite(value) || value < 0) {
    error = "expected a number of seconds, 0 or more, before the colon, got '" + seconds + "'";
    return std::nullopt;
  }
  return ScreenshotRequest{value, std::string(text.substr(colon + 1))};
}

bool WritePng(const std::string& file, int width, int height, const unsigned char* topRow, int stride, std::string& error) {
  std::vector<uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 3, topRow, stride) == 0) {
    error = "the picture could not be encoded";
    return false;
  }
  return engine::AtomicFile::Replace(file, png, error);
}

bool WriteScreenshot(const std::string& file, int width, int height, std::string& error) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // Rows are padded to four bytes by default, which would overrun this tightly packed buffer at
  // widths such as 5.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run bottom-up; a negative stride writes them top-down.
  const int stride = width * 3;
  // For 4 by 3 pixels the stride is 12: encoding starts at byte 24, then reads 12 and 0.
  return WritePng(file, width, height, pixels.data() + static_cast<size_t>(height - 1) * stride, -stride, error);
}

}  // namespace frontend
