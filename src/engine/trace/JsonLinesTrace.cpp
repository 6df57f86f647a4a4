#include "engine/trace/JsonLinesTrace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Game time and poses come from single-precision sums: past these decimals the digits are noise,
// and a fixed rounding keeps lines short and equal runs byte-equal. Game time adds up float frame
// steps (600 frames of 1/60 s make 10.0000005 s), so it is kept to 1e-4 s, far below a frame; the
// frame count tells frames apart where time runs slower than that. Dividing by the power of ten
// (rather than multiplying by its inverse) gives the double nearest the decimal, which prints
// short: -3.275, not -3.2750000000000004. Adding 0 turns -0 into 0.
double Round(double value, double scale) { return std::round(value * scale) / scale + 0.0; }
constexpr double kTimeScale = 1e4;
constexpr double kPoseScale = 1e4;
constexpr double kNumberScale = 1e6;

struct ToJson {
  nlohmann::ordered_json operator()(double v) const { return Round(v, kNumberScale); }
  nlohmann::ordered_json operator()(const std::array<float, 3>& v) const {
    return nlohmann::ordered_json::array({Round(v[0], kPoseScale), Round(v[1], kPoseScale), Round(v[2], kPoseScale)});
  }
  template <class T>
  nlohmann::ordered_json operator()(const T& v) const {
    return v;
  }
};
}  // namespace

std::string JsonLinesTrace::Format(const TraceRecord& record) {
  nlohmann::ordered_json line;
  line["t"] = Round(record.time, kTimeScale);
  line["frame"] = record.frame;
  if (!record.event.empty()) line["event"] = record.event;
  for (const auto& [key, value] : record.fields) line[key] = std::visit(ToJson{}, value);
  // Invalid UTF-8 in content text is replaced rather than thrown on.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesTrace::Write(const TraceRecord& record) {
  if ((samplesOnly_ && !record.event.empty()) || !error_.empty()) return;
  std::string line = Format(record);
  line += '\n';
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
    error_ = errno != 0 ? std::strerror(errno) : "write failed";
  }
}

}  // namespace engine
