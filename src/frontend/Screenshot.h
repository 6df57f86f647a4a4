#pragma once
// Screenshots: `--screenshot SECONDS:FILE` requests, and writing the window's picture as a PNG.

#include <optional>
#include <string>
#include <string_view>

namespace frontend {

struct ScreenshotRequest {
  double seconds = 0.0;  // of game time
  std::string file;
};

// "SECONDS:FILE": seconds a finite number, 0 or more; the file anything not empty (it may hold
// colons of its own). Absent, with `error` saying what is wrong, otherwise.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error);

// Reads the frame just drawn (before the swap) and writes it to `file`; false if it cannot.
bool WriteScreenshot(const std::string& file, int width, int height);

}  // namespace frontend
