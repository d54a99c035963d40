// The music graph's positions, in 100 ns units, for a stream that tells its length and one that
// does not.
#include <gtest/gtest.h>
#include <objbase.h>

#include <dshow.h>

#include <climits>
#include <string>

#include "sounds/Writers.h"
#include "support/FlacLength.h"
#include "support/LoopbackFixture.h"
#include "support/TestSupport.h"

namespace {

constexpr LONGLONG kSecond = 10000000;
constexpr LONGLONG kLength = 2 * kSecond;  // longer than the graph decodes ahead

class GraphPositions : public dstest::Loopback {
 protected:
  // The loopback comes up first and goes down last, with COM and the graph inside it. CoInitialize
  // has to give S_OK, so COM must not be started on this thread yet: a repeated start would return
  // S_FALSE.
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, (void**)&graph),
              S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaControl, (void**)&control), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaSeeking, (void**)&seeking), S_OK);
  }
  void TearDown() override {
    // A failed assertion in SetUp leaves the later pointers null, and gtest still runs TearDown,
    // hence the checks. The interfaces are released while COM is still up.
    if (seeking) seeking->Release();
    if (control) control->Release();
    if (graph) graph->Release();
    CoUninitialize();
    Loopback::TearDown();
  }

  // Two seconds of 44100 Hz stereo, rendered.
  void Open(bool lengthKnown) {
    synth::Mix mix(44100, 2, 2.0, false);
    for (float& s : mix.samples) s = 0.25f;
    const std::string path = dir / (lengthKnown ? "known.flac" : "unknown.flac");
    ASSERT_TRUE(writers::WriteFlac(path, mix));
    if (!lengthKnown) {
      ASSERT_TRUE(testsupport::ForgetFlacLength(path));
    }
    const std::u16string name(path.begin(), path.end());
    IBaseFilter* source = nullptr;
    ASSERT_EQ(graph->AddSourceFilter(name.c_str(), name.c_str(), &source), S_OK);
    IPin* pin = nullptr;
    ASSERT_EQ(source->FindPin(u"Output", &pin), S_OK);
    // AddSourceFilter just puts the source in the graph; Render completes the path from its output
    // pin. The two releases below give up the local references, and the graph must go on playing
    // without them.
    EXPECT_EQ(graph->Render(pin), S_OK);
    pin->Release();
    source->Release();
  }
  HRESULT Seek(LONGLONG time) {
    // The null stop goes with AM_SEEKING_NoPositioning, so a seek moves the current position
    // alone.
    return seeking->SetPositions(&time, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
  }
  void Positions(LONGLONG* current, LONGLONG* stop) { ASSERT_EQ(seeking->GetPositions(current, stop), S_OK); }

  testsupport::TempDir dir;
  IGraphBuilder* graph = nullptr;
  IMediaControl* control = nullptr;
  IMediaSeeking* seeking = nullptr;
};

TEST_F(GraphPositions, AStreamEndsAtItsLengthOrWhereItsDecodingRunsOut) {
  for (bool known : {true, false}) {
    SCOPED_TRACE(known ? "length known" : "length unknown");
    Open(known);
    // Both files are opened in one graph, so the second pass must not depend on where the first
    // one ended.
    ASSERT_EQ(Seek(0), S_OK);
    ASSERT_EQ(control->Run(), S_OK);
    LONGLONG current = 0, stop = 0, last = 0;
    Positions(&current, &stop);
    EXPECT_EQ(stop, known ? kLength : LLONG_MAX);  // not known until the stream runs out
    int frames = 0;
    // Steps of 50 ms: two seconds take 40, and the limit of 60 ends the loop if the position
    // stalls. With the length unknown, stop starts at LLONG_MAX and has to come down to kLength
    // before current can meet it.
    for (; current < stop && frames < 60; ++frames) {
      dstest::Render(dstest::kRate / 20);
      Positions(&current, &stop);
      EXPECT_GE(current, last);
      EXPECT_LE(current, stop);
      last = current;
    }
    EXPECT_EQ(current, kLength);
    EXPECT_EQ(stop, kLength);
    EXPECT_GE(frames, 40);  // it played the whole stream
    control->Stop();
  }
}

TEST_F(GraphPositions, SeeksAnywhereWithoutOverflow) {
  for (bool known : {true, false}) {
    SCOPED_TRACE(known ? "length known" : "length unknown");
    Open(known);
    // A frame at 44100 Hz lasts about 227 units, so time 1 lies inside frame 0 and reads back as
    // 0, while a quarter second is exactly frame 11025. LLONG_MAX multiplied by the sample rate
    // would not fit in 64 bits.
    const struct {
      LONGLONG time;
      LONGLONG at;  // where the graph then stands, -1 for anywhere in the stream
    } seeks[] = {{kSecond, kSecond}, {kSecond / 4, kSecond / 4}, {1, 0}, {LLONG_MAX, -1}, {0, 0}};
    for (const auto& s : seeks) {
      SCOPED_TRACE(s.time);
      ASSERT_EQ(Seek(s.time), S_OK);
      LONGLONG current = -1, stop = -1;
      Positions(&current, &stop);
      if (s.at >= 0) {
        EXPECT_EQ(current, s.at);
      }
      EXPECT_GE(current, 0);
      EXPECT_LE(current, stop);
    }
  }
}

}  // namespace
