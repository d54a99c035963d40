// COM's start-up per thread: counted, in one concurrency model at a time.
#include <gtest/gtest.h>
#include <objbase.h>

#include <thread>

namespace {

TEST(ComStart, CallsAreCountedInTheModelTheFirstOneChose) {
  struct Call {
    const char* name;
    bool start;  // CoInitializeEx, else CoUninitialize
    DWORD model;
    HRESULT result;
  };
  const Call calls[] = {
      {"first, multithreaded", true, COINIT_MULTITHREADED, S_OK},
      {"again", true, COINIT_MULTITHREADED, S_FALSE},
      {"the other model", true, COINIT_APARTMENTTHREADED, RPC_E_CHANGED_MODE},
      {"balance the second", false, 0, S_OK},
      {"still started", true, COINIT_MULTITHREADED, S_FALSE},
      {"balance it", false, 0, S_OK},
      {"balance the first", false, 0, S_OK},
      // The refused call counted nothing: COM is down, and any model may start it again.
      {"apartment now", true, COINIT_APARTMENTTHREADED, S_OK},
      {"multithreaded refused", true, COINIT_MULTITHREADED, RPC_E_CHANGED_MODE},
      {"end", false, 0, S_OK},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    if (c.start)
      EXPECT_EQ(c.result, CoInitializeEx(nullptr, c.model));
    else
      CoUninitialize();
  }
  EXPECT_EQ(S_OK, CoInitialize(nullptr));  // the apartment model, counted the same way
  EXPECT_EQ(RPC_E_CHANGED_MODE, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  CoUninitialize();
}

TEST(ComStart, EachThreadHasItsOwn) {
  ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  HRESULT other = E_FAIL;
  std::thread([&] {
    other = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CoUninitialize();
  }).join();
  EXPECT_EQ(S_OK, other);
  CoUninitialize();
}

}  // namespace
