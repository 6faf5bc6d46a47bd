// Screenshot comparison against stored references, exact but for the one thing the real clock
// decides: whether the text cursor was in its visible half-second when the shot was taken.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A rectangle of the screen whose pixels a comparison leaves out (what timing decides there).
struct screenRegion {
  int x, y, w, h;
};

// How many pixels of two PNG files differ (in RGB); -1 when either cannot be read or the sizes differ.
long differingPixels(const std::filesystem::path& a, const std::filesystem::path& b);

// Pixels of a screenshot inside the rectangle [x0, x1) x [y0, y1) that are clearly red (the text
// is drawn smoothed); -1 when the file cannot be read.
long redPixels(const std::filesystem::path& shot, int x0, int y0, int x1, int y1);

// Why two screens differ, or an empty text when they are equal or every differing pixel is a
// pixel of the cursor image ("pics/blinker.png" of the built plug-in folder), in the cursor's
// colour in one of the two, placed where a text line input draws its cursor.
// Pixels inside the ignored regions are not compared.
std::string screenDifference(const std::filesystem::path& shot, const std::filesystem::path& reference,
                             const std::vector<screenRegion>& ignored = {});

// Compares a screenshot with the stored reference tests/e2e/references/<name> (see
// screenDifference). With WEMBO_UPDATE_REFERENCES=1 in the environment the screenshot is stored
// as the reference instead. Returns an empty text when they match, else what differs.
std::string compareWithReference(const std::filesystem::path& shot, const std::string& name,
                                 const std::vector<screenRegion>& ignored = {});
