#include "core/replacement_places.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A recipe's second walk removes a line, joins three into one and splits one into three: the
// first walk's places move with the lines, a place on a joined line goes to the line it joined.
TEST(ReplacementPlacesTest, EarlierWalksPlacesMoveWithTheLinesLaterWalksAddAndRemove)
{
    ReplacementPlaces places;
    places.beginWalk(0);
    places.stepped(2, 1, 0);
    places.stepped(5, 1, 0);
    places.stepped(5, 1, 0);  // two steps on one line make one place
    places.stepped(8, 1, 0);
    places.stepped(14, 1, 0);
    places.beginWalk(2);
    places.stepped(3, 1, -1);  // the line that was 3 removed
    places.stepped(6, 1, -2);  // the line that was 7 takes 8 and 9
    places.stepped(9, 0, 0);   // a change of no replacement
    places.stepped(10, 1, 2);  // the line that was 13 becomes three
    const std::vector<PlacedReplacements> expected = {{2, 0, 1}, {3, 2, 1}, {4, 0, 2}, {6, 0, 1},
                                                      {6, 2, 1}, {10, 2, 1}, {13, 0, 1}};
    EXPECT_EQ(places.take(), expected);
}

// Lines removed one after another at the same index, as a walk removes them, and lines added
// at the top before every earlier place.
TEST(ReplacementPlacesTest, RemovalsAtOneIndexAndLinesAddedAtTheTop)
{
    ReplacementPlaces places;
    places.stepped(3, 1, 0);
    places.stepped(4, 1, 0);
    places.stepped(6, 1, 0);
    places.beginWalk(1);
    places.stepped(3, 1, -1);
    places.stepped(3, 1, -1);  // the line that was 4
    places.beginWalk(2);
    places.stepped(0, 1, 2);
    const std::vector<PlacedReplacements> expected = {{0, 2, 1}, {5, 0, 1}, {5, 0, 1}, {5, 1, 2}, {6, 0, 1}};
    EXPECT_EQ(places.take(), expected);
}

}  // namespace
