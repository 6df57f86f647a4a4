/*
 * Parses a timed screenshot request, and reads the back buffer into memory to encode it as a PNG.
 */
#include "frontend/Screenshot.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace frontend {

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error) {
  const size_t colon = text.find(':');
  // Only the first colon splits: "2.5:a:b.png" gives 2.5 and "a:b.png".
  if (colon == std::string_view::npos || colon + 1 == text.size()) {
    error = "expected SECONDS:FILE (for example 2.5:shot.png), got '" + std::string(text) + "'";
    return std::nullopt;
  }
  const std::string seconds(text.substr(0, colon));
  char* end = nullptr;
  const double value = std::strtod(seconds.c_str(), &end);
  // For an empty string strtod stops at the terminator, just as after a full parse, hence the
  // separate test. It also accepts "inf" and "nan", which isfinite turns away.
  if (seconds.empty() || *end != '\0' || !std::isfinite(value) || value < 0) {
    error = "expected a number of seconds, 0 or more, before the colon, got '" + seconds + "'";
    return std::nullopt;
  }
  return ScreenshotRequest{value, std::string(text.substr(colon + 1))};
}

bool WriteScreenshot(const std::string& file, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // Rows must be packed without gaps to fit the buffer: under the default alignment of 4, a width
  // of 1278 would take 3836 bytes a row instead of 3834.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run bottom-up; a negative stride writes them top-down.
  const int stride = width * 3;
  return stbi_write_png(file.c_str(), width, height, 3, pixels.data() + static_cast<size_t>(height - 1) * stride,
                        -stride) != 0;
}

}  // namespace frontend
