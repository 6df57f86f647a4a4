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

// Encodes RGB rows (top row first, `stride` bytes apart, negative for bottom-up storage) as a
// PNG in memory and puts it at `file` through the checked atomic writer, so that a full disk or
// an unwritable place fails rather than leaving an empty or torn picture. False, with `error`
// saying why, when it cannot.
bool WritePng(const std::string& file, int width, int height, const unsigned char* topRow, int stride, std::string& error);

// Reads the frame just drawn (before the swap) and writes it to `file` (WritePng).
bool WriteScreenshot(const std::string& file, int width, int height, std::string& error);

}  // namespace frontend
