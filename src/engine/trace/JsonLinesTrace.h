#pragma once
// JsonLinesTrace: writes a Trace to a stream as JSON Lines, one record a line, flushed as written
// so that a run that dies leaves its trace up to that moment:
//
//   {"t":1.25,"frame":75,"event":"trigger_enter","trigger":"Level/Zone","other":"Player"}
//   {"t":1.25,"frame":75,"object":"Player","position":[0,0,3],"rotation":[0,90,0],"active":true}
//
// "t" is game time in seconds, "frame" the frame count; a watch sample has no "event". The
// other keys are the record's fields in order. "t" is rounded to 1e-4 s (far below a frame; the
// float steps game time adds up make finer digits noise), positions and rotations to 1e-4, other
// numbers to 1e-6, each written as the shortest decimal of that value. These key names are a
// stable interface.

#include <cstdio>
#include <string>

#include "engine/core/Trace.h"

namespace engine {

class JsonLinesTrace final : public TraceSink {
 public:
  // `out` is not owned and must outlive the sink; attach it with Trace::AddSink.
  // With `samplesOnly` it writes watch samples and no events (watching without a trace file).
  explicit JsonLinesTrace(std::FILE* out, bool samplesOnly = false) : out_(out), samplesOnly_(samplesOnly) {}
  void Write(const TraceRecord& record) override;
  // The line for `record`, without its newline.
  static std::string Format(const TraceRecord& record);
  // Empty while every line has reached the stream; otherwise why the first failed write failed
  // (a full disk, say). Nothing more is written after a failure, so the file ends where it did.
  const std::string& Error() const { return error_; }

 private:
  std::FILE* out_;
  bool samplesOnly_;
  std::string error_;
};

}  // namespace engine
