// The controller conversions: stick zones and stick bytes at their edges, and the button masks.
#include <gtest/gtest.h>

#include <cstddef>

#include "keyboards/controllerMapping.h"
#include "platform/controller.h"

namespace {

class controllerMappingTest : public testing::Test {
 protected:
  void TearDown() override { platform::clearControllerState(); }
};

// The axis range splits into three zones: -32768 to -21846 is 0, -21845 to 21845 is 1, 21846 to
// 32767 is 2; the other axis is left at 0, so it stays in zone 1.
TEST_F(controllerMappingTest, the_stick_zones_split_at_minus_21845_and_21846) {
  const struct {
    int16_t axis;
    int32_t zone;
  } cases[] = {{-32768, 0}, {-21846, 0}, {-21845, 1}, {-1, 1}, {0, 1}, {21845, 1}, {21846, 2}, {32767, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    // The arguments are buttons, x axis and y axis; each axis is tried alone so a zone cannot come
    // from the wrong axis.
    platform::setControllerState(0, c.axis, 0);
    gridPadState column = readGridPad(platform::readPadFrame());
    platform::setControllerState(0, 0, c.axis);
    gridPadState row = readGridPad(platform::readPadFrame());
    EXPECT_EQ(column.column, c.zone);
    EXPECT_EQ(column.row, 1);
    EXPECT_EQ(row.row, c.zone);
    EXPECT_EQ(row.column, 1);
  }
}

// The byte is 128 plus the axis divided by 256 toward zero: -257 gives -1 and so 127, -255 gives 0
// and so 128, 32767 gives 127 and so 255, -32768 gives -128 and so 0.
TEST_F(controllerMappingTest, the_stick_bytes_divide_by_256_truncating_toward_zero) {
  const struct {
    int16_t axis;
    uint8_t byte;
  } cases[] = {{-32768, 0}, {-257, 127}, {-256, 127}, {-255, 128}, {-1, 128}, {0, 128},
               {255, 128},  {256, 129},  {32767, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    platform::setControllerState(0, c.axis, c.axis);
    const pspPadRecord pad = readPspPad(platform::readPadFrame());
    EXPECT_EQ(pad.stickX, c.byte);
    EXPECT_EQ(pad.stickY, c.byte);
  }
}

// Buttons 0 to 11 each set one bit in the grid record and one in the psp record; 12 and 13 set
// none.
TEST_F(controllerMappingTest, each_button_sets_its_own_bit_in_both_records) {
  const struct {
    int button;
    int32_t grid;
    uint32_t psp;
  } cases[] = {
      {0, 0x40, 0x1000}, {1, 0x80, 0x2000}, {2, 0x100, 0x4000}, {3, 0x200, 0x8000}, {4, 0x10, 0x100},
      {5, 0x20, 0x200},  {6, 0x4, 0x40},    {7, 0x8, 0x80},     {8, 0x1, 0x10},     {9, 0x2, 0x20},
      {10, 0x400, 0x1},  {11, 0x800, 0x8},  {12, 0, 0},         {13, 0, 0},
  };
  int32_t allGrid = 0;
  uint32_t allPsp = 0;
  uint32_t allButtons = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    platform::setControllerState(1u << c.button);
    EXPECT_EQ(readGridPad(platform::readPadFrame()).buttons, c.grid);
    EXPECT_EQ(readPspPad(platform::readPadFrame()).buttons, c.psp);
    allGrid |= c.grid;
    allPsp |= c.psp;
    allButtons |= 1u << c.button;
  }
  // All buttons at once must give exactly the union, so no button clears or moves another's bit.
  platform::setControllerState(allButtons);
  EXPECT_EQ(readGridPad(platform::readPadFrame()).buttons, allGrid);
  EXPECT_EQ(readPspPad(platform::readPadFrame()).buttons, allPsp);
}

TEST(controllerMapping, the_pad_record_has_the_controller_library_layout) {
  // The record must stay 16 bytes, with buttons at offset 4 and the two stick bytes at 8 and 9.
  EXPECT_EQ(sizeof(pspPadRecord), 16u);
  EXPECT_EQ(offsetof(pspPadRecord, buttons), 4u);
  EXPECT_EQ(offsetof(pspPadRecord, stickX), 8u);
  EXPECT_EQ(offsetof(pspPadRecord, stickY), 9u);
}

}  // namespace
