#include "engine/trace/JsonLinesTrace.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Game time and poses come from single-precision sums: past these steps the digits are noise,
// and a fixed rounding keeps lines short and equal runs byte-equal. Adding 0 turns -0 into 0.
double Round(double value, double step) { return std::round(value / step) * step + 0.0; }
constexpr double kTimeStep = 1e-6;
constexpr double kPoseStep = 1e-4;

struct ToJson {
  nlohmann::ordered_json operator()(double v) const { return Round(v, kTimeStep); }
  nlohmann::ordered_json operator()(const std::array<float, 3>& v) const {
    return nlohmann::ordered_json::array({Round(v[0], kPoseStep), Round(v[1], kPoseStep), Round(v[2], kPoseStep)});
  }
  template <class T>
  nlohmann::ordered_json operator()(const T& v) const {
    return v;
  }
};
}  // namespace

std::string JsonLinesTrace::Format(const TraceRecord& record) {
  nlohmann::ordered_json line;
  line["t"] = Round(record.time, kTimeStep);
  line["frame"] = record.frame;
  if (!record.event.empty()) line["event"] = record.event;
  for (const auto& [key, value] : record.fields) line[key] = std::visit(ToJson{}, value);
  // Invalid UTF-8 in content text is replaced rather than thrown on.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesTrace::Write(const TraceRecord& record) {
  if (samplesOnly_ && !record.event.empty()) return;
  const std::string line = Format(record);
  std::fputs(line.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace engine
