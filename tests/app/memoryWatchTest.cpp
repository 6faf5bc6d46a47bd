// The watch on free memory: how often it asks, when the history gives back and when it may grow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/memoryWatch.h"

TEST(memoryWatch, asks_every_interval_gives_back_while_low_and_restores_only_once_memory_is_plentiful) {
  constexpr int64_t low = memoryWatch::lowBytes - 1;
  constexpr int64_t middle = (memoryWatch::lowBytes + memoryWatch::plentyBytes) / 2;
  constexpr int64_t plenty = memoryWatch::plentyBytes;
  struct row {
    const char* what;
    std::vector<int64_t> figures;  // what the platform says at each check, in turn
    std::string actions;           // per check: g(ive back), r(estore) or . (nothing)
  };
  const row rows[] = {
      {"plenty all along", {plenty, plenty}, ".."},
      {"low, then at each check while low", {low, low, low}, "ggg"},
      {"between the bounds after low: held down", {low, middle, middle}, "g.."},
      {"plenty after low: restored once", {low, plenty, plenty}, "gr."},
      {"between the bounds before any low: nothing", {middle, plenty}, ".."},
      {"low again after a restore", {low, plenty, low, plenty}, "grgr"},
      {"exactly the low bound is not low", {memoryWatch::lowBytes}, "."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    size_t asked = 0;
    std::string actions;
    memoryWatch watch([&] { return r.figures[asked++]; }, [&] { actions += 'g'; }, [&] { actions += 'r'; });
    for (size_t check = 0; check < r.figures.size(); ++check) {
      const size_t before = actions.size();
      for (int frame = 0; frame < memoryWatch::checkInterval; ++frame) {
        ASSERT_EQ(asked, check) << "asked before the interval was over";
        watch.frame();
      }
      ASSERT_EQ(asked, check + 1);
      if (actions.size() == before) actions += '.';
    }
    EXPECT_EQ(actions, r.actions);
  }
}
