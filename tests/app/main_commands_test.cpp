/*
 * Tests the shell's command functions on one AppState, DecodedImage and ArchiveTables, checking
 * which commands change the operation mode, which clear deviceRead and imageHoldsShownData, and
 * that preparing the main window or shown data resets the header and both tables to the ditto
 * mark. The fixture starts each test as if a recorder had been read and its data shown, so a reset
 * has something visible to undo.
 */
#include "app/shell/main_commands.h"

#include <gtest/gtest.h>

#include <functional>

namespace zt::shell {
namespace {

class MainCommands : public ::testing::Test {
 protected:
  // A recorder read in this run, its data shown.
  MainCommands() {
    // Every flag and cell set here differs from the reset state, so ExpectNothingShown can tell a
    // reset from tables left untouched.
    state.deviceRead = true;
    state.serialNumberText = "00042";
    image.header.fill("shown");
    ResetArchiveTables(tables);
    tables.time.SetCell(1, 1, "07.12.2026 14:00");
    tables.operational.SetCell(1, 1, "07.12.2026 14:05");
  }
  void ExpectNothingShown() const {
    for (const auto& text : image.header) EXPECT_EQ(text, kDitto);
    EXPECT_EQ(tables.time.Cell(1, 1), kDitto);
    EXPECT_EQ(tables.operational.Cell(1, 1), kDitto);
    // A reset table has one row more than its records, 2048 time and 1536 operational, because
    // record rows are numbered from 1.
    EXPECT_EQ(tables.time.RowCount(), 2049u);
    EXPECT_EQ(tables.operational.RowCount(), 1537u);
  }

  AppState state;
  DecodedImage image;
  ArchiveTables tables;
  RecordingMessages messages;
};

TEST_F(MainCommands, ReadThenWrite) {
  ReadCommand(state);
  EXPECT_EQ(state.operationMode, link::OperationMode::Reading);
  EXPECT_FALSE(state.deviceRead);
  EXPECT_FALSE(WriteCommand(state, "00042", messages)) << "the reading has not completed";
  EXPECT_EQ(state.operationMode, link::OperationMode::Reading);

  state.deviceRead = true;  // the reading run completed
  EXPECT_TRUE(WriteCommand(state, "00042", messages));
  EXPECT_EQ(state.operationMode, link::OperationMode::Writing);
  // The accepted write still shows exactly one message, and the test fixes only that it is an
  // error.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
}

TEST_F(MainCommands, OpeningAFileEvenCancelledStopsWriting) {
  // The refused write still shows one message, and after an open the operation mode stays unset.
  OpenCommand(state);  // dialog cancelled: nothing else happens
  EXPECT_FALSE(WriteCommand(state, "00042", messages));
  EXPECT_EQ(state.operationMode, std::nullopt);
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(MainCommands, ShowingTheMainWindowStartsFromNothing) {
  AutoRepeat repeat;
  repeat.Press(RepeatButton::Next);
  // The Next button is held first, so a tick yielding no step shows that the auto-repeat was
  // cleared too.
  PrepareMainWindow(state, image, tables, repeat);
  EXPECT_FALSE(state.deviceRead);
  EXPECT_FALSE(repeat.StepDownSet());
  EXPECT_EQ(repeat.Tick(), RowStep::None);
  ExpectNothingShown();
}

TEST_F(MainCommands, ShowingADataFile) {
  PrepareShownData(state, image, tables, "/r/abc.zt");
  EXPECT_EQ(state.currentDataFile, std::filesystem::path("/r/abc.zt"));
  EXPECT_TRUE(state.deviceRead) << "a completed reading is shown through the same path";
  ExpectNothingShown();
  // An empty path selects the image file, so currentDataFile is emptied.
  PrepareShownData(state, image, tables, {});
  EXPECT_TRUE(state.currentDataFile.empty()) << "the image file";
}

TEST_F(MainCommands, TheSearchesIdentificationGoesIntoTheHeader) {
  // Before any search only the serial comes from state, the version is the ditto mark, and every
  // other header text stays as loaded.
  WriteIdentification(state, image);
  EXPECT_EQ(image.header[kHeaderVersion], kDitto) << "no search has found the recorder";
  EXPECT_EQ(image.header[kHeaderSerial], "00042");
  EXPECT_EQ(image.header[kHeaderEnterprise], "shown") << "the other texts are the load's";

  RecorderFound(state, "ZT-2.07", "01234");
  WriteIdentification(state, image);
  EXPECT_EQ(image.header[kHeaderVersion], "ZT-2.07");
  EXPECT_EQ(image.header[kHeaderSerial], "01234");
}

TEST_F(MainCommands, OnlyACompleteReadingAllowsWriting) {
  ReadCommand(state);
  // Only a true ending sets deviceRead, and a later false ending never clears it.
  ReadingEnded(state, false);
  EXPECT_FALSE(state.deviceRead);
  ReadingEnded(state, true);
  EXPECT_TRUE(state.deviceRead);
  ReadingEnded(state, false);
  EXPECT_TRUE(state.deviceRead) << "a later window closed early takes nothing back";
}

TEST_F(MainCommands, TheImageFileHoldsTheDataShownOnlyAfterACompleteLoad) {
  // Every way the data shown or the image file start to change clears it.
  const std::function<void()> changes[] = {
      [&] { PrepareShownData(state, image, tables, "/r/abc.zt"); },
      [&] { PrepareShownData(state, image, tables, {}); },
      [&] {
        AutoRepeat repeat;
        PrepareMainWindow(state, image, tables, repeat);
      },
      [&] { ReadingStarted(state); },
  };
  // Each change starts from the flag set, so a change that leaves the flag alone fails on its own
  // pass.
  for (const auto& change : changes) {
    state.imageHoldsShownData = true;
    change();
    EXPECT_FALSE(state.imageHoldsShownData);
  }
}

}  // namespace
}  // namespace zt::shell
