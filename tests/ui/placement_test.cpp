// Where a window of its own opens beside the main window.
#include "ui/widgets/placement.h"

#include <gtest/gtest.h>

namespace {

// One placement: the owner window's rectangle, the size wanted, and the rectangle expected; `what`
// names the case when it fails.
struct PlaceCase {
  const char* what;
  wxRect owner;
  wxSize wanted;
  wxRect expected;
};

// Every case uses a 1024 by 768 screen.
const wxRect kScreen(0, 0, 1024, 768);

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, BesideTheOwnerWithinTheScreen) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(PlaceBeside(c.owner, kScreen, c.wanted, 400), c.expected) << c.what;
}

// For example, in "room on the left only" the owner ends at 1024, so the window goes left to 524 -
// 500 = 24. In "narrowed into the wider side" only 1024 - 560 = 464 is free on the right, which
// becomes the width. In "moved up" the window would end at 600 + 500 = 1100, so its top is set to
// 768 - 500 = 268.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlaceCase{"room on the right", {0, 0, 500, 400}, {500, 300}, {500, 0, 500, 300}},
        PlaceCase{"room on the left only", {524, 50, 500, 400}, {500, 300}, {24, 50, 500, 300}},
        PlaceCase{"narrowed into the wider side", {0, 0, 560, 400}, {900, 640}, {560, 0, 464, 640}},
        PlaceCase{"narrowed into the left side", {500, 0, 524, 400}, {900, 640}, {0, 0, 500, 640}},
        PlaceCase{"no side wide enough: at the right edge, over the owner",
                  {100, 0, 800, 600},
                  {900, 640},
                  {124, 0, 900, 640}},
        PlaceCase{"taller than the screen: cut to it", {0, 0, 300, 300}, {600, 2000}, {300, 0, 600, 768}},
        PlaceCase{
            "moved up to end within the screen", {0, 600, 300, 100}, {600, 500}, {300, 268, 600, 500}}));

}  // namespace
