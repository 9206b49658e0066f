/*
 * Tests FileLoad on files in a temporary working folder: a valid file takes kLoadSteps working
 * ticks and one finishing tick, fills the header and both tables and is copied over the image
 * file. A bad parameter block, a file too short, a missing file, a stop request, a file cut during
 * the load and a failed copy each end with their own code or ImageHoldsData value and leave the
 * image file unchanged. The fixture builds an erased image with a known serial and records at the
 * archives' edges. Load runs the same PrepareLoad, Start and Tick loop a window would.
 */
#include "core/file_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/copy_over_file.h"
#include "core/cp1251.h"
#include "tests/core/image_builder.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Counts this process's open descriptors through Linux's /proc, so a test can tell whether a load
// left its data file open.
std::size_t OpenDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class FileLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.EnsureFolders());
    test::ParameterFields f;
    f.serial = 4096;
    f.sensorMask = 0x0003;
    image = test::ErasedImage(f);
    // Records sit at the first time slot and at the last time (2047) and operational (1535) slots,
    // 8 bytes apart, so the tests see each archive's first and last rows.
    test::PutAt(image, 0, test::Record(60, 0x02, 0x10, 3, 4));                       // time record 0
    test::PutAt(image, kTimeArchive.start + 2047 * 8, test::Record(120, 0, 0, 0, 0)); // last time record
    test::PutAt(image, kOperationalArchive.start + 1535 * 8, test::Record(180, 7, 0, 0, 0x80));
  }

  // maxTicks bounds the loop, so a load that never finishes fails the test instead of hanging.
  LoadCode Load(const fs::path& dataFile, int maxTicks = 1000) {
    PrepareLoad(decoded, tables);
    FileLoad load(decoded, tables, log, messages, files, dataFile);
    load.Start();
    // ticks counts only the Tick calls made while the load runs; the finishing tick is the last of
    // them.
    for (int i = 0; i < maxTicks && load.Running(); ++i) {
      load.Tick();
      ++ticks;
    }
    gauge = load.Gauge();
    imageHoldsData = load.ImageHoldsData();
    return load.Code();
  }

  test::TempFolder folder;
  WorkingFiles files{folder.path()};
  std::string image;
  DecodedImage decoded;
  ArchiveTables tables;
  NullProtocolLog log;
  RecordingMessages messages;
  int ticks = 0;
  int gauge = 0;
  bool imageHoldsData = false;
};

TEST_F(FileLoadTest, ValidFileLoadsInTwentyNineStepsAndBecomesTheImage) {
  const fs::path saved = folder.path() / "Report" / "a.zt";
  test::WriteBytes(saved, image);
  // The image file is filled with other bytes first, so the final comparison shows the saved file
  // was copied over it.
  test::WriteBytes(files.ImageFile(), std::string(kImageSize, 'x'));
  const std::size_t fds = OpenDescriptors();
  EXPECT_EQ(Load(saved), LoadCode::None);
  EXPECT_EQ(gauge, kLoadSteps);
  EXPECT_EQ(ticks, kLoadSteps + 1);  // the last tick only finishes
  EXPECT_TRUE(messages.shown.empty());
  // An equal count shows the data file was closed by the time the load finished.
  EXPECT_EQ(OpenDescriptors(), fds);
  EXPECT_EQ(decoded.header[kHeaderSerial], "04096");
  EXPECT_EQ(tables.time.Cell(1, 1), "01.01.2000 01:00");
  EXPECT_EQ(tables.time.Cell(3, 1), "10");
  EXPECT_EQ(tables.time.Cell(1, 2048), "01.01.2000 02:00");
  EXPECT_EQ(tables.operational.Cell(6, 1536), "7");
  // The image file now holds exactly the saved file's bytes.
  EXPECT_EQ(test::ReadBytes(files.ImageFile()), image);
}

TEST_F(FileLoadTest, LoadingTheImageFileMakesNoCopy) {
  test::WriteBytes(files.ImageFile(), image);
  const auto before = fs::last_write_time(files.ImageFile());
  EXPECT_EQ(Load({}), LoadCode::None);
  // An unchanged write time shows the image file was neither copied over nor rewritten.
  EXPECT_EQ(fs::last_write_time(files.ImageFile()), before);
  EXPECT_EQ(tables.time.Cell(1, 1), "01.01.2000 01:00");
}

TEST_F(FileLoadTest, BadParameterBlockStopsBeforeAnyRow) {
  // One flipped bit inside the parameter block makes its check fail.
  image[kParameterBlock.start + 10] ^= 0x01;
  const fs::path saved = folder.path() / "bad.zt";
  test::WriteBytes(saved, image);
  EXPECT_EQ(Load(saved), LoadCode::ParametersInvalid);
  // The gauge stops at 1; no header text and no row is written, and no image file appears where
  // none existed.
  EXPECT_EQ(gauge, 1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
  EXPECT_EQ(messages.shown[0].second, "Ошибка чтения программируемых параметров!!!"_cp);
  EXPECT_EQ(tables.time.Cell(1, 1), kDitto);
  EXPECT_EQ(decoded.header[kHeaderSerial], kDitto);
  EXPECT_FALSE(fs::exists(files.ImageFile()));
}

// Each tick says what it wrote: tick 1 the header, ticks 2..17 the time archive's
// 16 blocks, ticks 18..29 the operational archive's 12, 128 rows each; the finishing tick nothing.
TEST_F(FileLoadTest, EachTickReportsTheRowsItWrote) {
  const fs::path saved = folder.path() / "rows.zt";
  test::WriteBytes(saved, image);
  PrepareLoad(decoded, tables);
  FileLoad load(decoded, tables, log, messages, files, saved);
  load.Start();
  std::vector<std::pair<bool, std::optional<LoadedRows>>> steps;
  while (load.Running()) {
    load.Tick();
    steps.emplace_back(load.HeaderWritten(), load.RowsWritten());
  }
  // 30 entries: 29 working ticks and the finishing tick.
  ASSERT_EQ(steps.size(), 30u);
  struct Expected {
    std::size_t tick;  // 1-based
    ArchiveKind archive;
    std::size_t first, last;
  };
  // Block n, counted from 0, covers rows 128n+1 to 128n+128: tick 17 is time block 15, rows 1921
  // to 2048, and tick 29 is operational block 11, rows 1409 to 1536.
  const Expected cases[] = {
      {2, ArchiveKind::Time, 1, 128},
      {3, ArchiveKind::Time, 129, 256},
      {17, ArchiveKind::Time, 1921, 2048},
      {18, ArchiveKind::Operational, 1, 128},
      {29, ArchiveKind::Operational, 1409, 1536},
  };
  EXPECT_TRUE(steps[0].first);
  EXPECT_FALSE(steps[0].second);
  for (const Expected& e : cases) {
    const auto& [header, rows] = steps[e.tick - 1];
    EXPECT_FALSE(header) << e.tick;
    ASSERT_TRUE(rows) << e.tick;
    EXPECT_EQ(rows->archive, e.archive) << e.tick;
    EXPECT_EQ(rows->first, e.first) << e.tick;
    EXPECT_EQ(rows->last, e.last) << e.tick;
  }
  EXPECT_FALSE(steps[29].first);
  EXPECT_FALSE(steps[29].second);
}

TEST_F(FileLoadTest, SizesAtTheLimit) {
  const struct {
    std::size_t size;
    LoadCode code;
  } cases[] = {{20000, LoadCode::OpenFailed}, {32767, LoadCode::OpenFailed}, {32768, LoadCode::None},
               {40000, LoadCode::None}};
  for (const auto& c : cases) {
    messages.shown.clear();
    ticks = 0;
    std::string bytes = image;
    // resize pads the image with 0x5A up to the size, or cuts it short.
    bytes.resize(c.size, '\x5A');
    const fs::path saved = folder.path() / ("s" + std::to_string(c.size) + ".zt");
    test::WriteBytes(saved, bytes);
    EXPECT_EQ(Load(saved), c.code) << c.size;
    if (c.code == LoadCode::OpenFailed) {
      EXPECT_EQ(ticks, 0) << "no step runs";
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].second, "Ошибка открытия файла!!!"_cp);
    } else {
      EXPECT_EQ(test::ReadBytes(files.ImageFile()), bytes) << "the image carries every byte";
    }
  }
}

TEST_F(FileLoadTest, MissingFileFailsToOpen) {
  EXPECT_EQ(Load(folder.path() / "none.zt"), LoadCode::OpenFailed);
}

TEST_F(FileLoadTest, StopKeepsWhatWasDecodedAndTheOldImage) {
  const fs::path saved = folder.path() / "a.zt";
  test::WriteBytes(saved, image);
  const std::string oldImage(kImageSize, 'o');
  test::WriteBytes(files.ImageFile(), oldImage);
  PrepareLoad(decoded, tables);
  FileLoad load(decoded, tables, log, messages, files, saved);
  load.Start();
  // A stop is seen on the next tick, after the header and two time blocks are already shown.
  for (int i = 0; i < 3; ++i) load.Tick();  // parameters and two time blocks
  load.RequestStop();
  load.Tick();
  EXPECT_TRUE(load.Finished());
  EXPECT_EQ(load.Code(), LoadCode::Stopped);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Information);
  EXPECT_EQ(messages.shown[0].second, "Чтение прервано"_cp);
  EXPECT_EQ(tables.time.Cell(1, 1), "01.01.2000 01:00");
  EXPECT_EQ(decoded.header[kHeaderSerial], "04096");
  // The old image file keeps its bytes, since only a complete load copies the saved file over it.
  EXPECT_EQ(test::ReadBytes(files.ImageFile()), oldImage);
  EXPECT_FALSE(load.ImageHoldsData()) << "what is shown is not in the image file";
  load.Tick();  // a finished load ignores further ticks
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(FileLoadTest, TheImageFileHoldsTheDataOnlyAfterACompleteLoad) {
  const fs::path saved = folder.path() / "a.zt";
  std::string badParameters = image;
  badParameters[kParameterBlock.start + 10] ^= 0x01;
  const struct {
    const char* what;
    std::string savedBytes;  // empty: load the image file itself
    bool imageIsAFolder;
    LoadCode code;
    bool holds;
  } cases[] = {
      {"a saved file, copied over the image", image, false, LoadCode::None, true},
      {"the image file itself", "", false, LoadCode::None, true},
      {"a parameter block refused", badParameters, false, LoadCode::ParametersInvalid, false},
      {"the copy over the image fails", image, true, LoadCode::None, false},
  };
  for (const auto& c : cases) {
    // remove_all clears either a file or the folder left by the previous case.
    fs::remove_all(files.ImageFile());
    // A folder at the image path makes the copy fail while the load itself still ends with code
    // None.
    if (c.imageIsAFolder) fs::create_directory(files.ImageFile());
    if (c.savedBytes.empty()) test::WriteBytes(files.ImageFile(), image);
    else test::WriteBytes(saved, c.savedBytes);
    EXPECT_EQ(Load(c.savedBytes.empty() ? fs::path{} : saved), c.code) << c.what;
    EXPECT_EQ(imageHoldsData, c.holds) << c.what;
  }
}

TEST_F(FileLoadTest, FileEndingInsideTheArchivesIsAShortRead) {
  // Long enough to open, but the read of the last operational block comes up short:
  // a file truncated while the load runs.
  const fs::path saved = folder.path() / "a.zt";
  test::WriteBytes(saved, image);
  PrepareLoad(decoded, tables);
  FileLoad load(decoded, tables, log, messages, files, saved);
  load.Start();
  for (int i = 0; i < 10; ++i) load.Tick();
  // After 10 ticks, the parameters and nine time blocks, the file is cut to two operational blocks
  // plus 100 bytes, so a later operational block read comes up short.
  fs::resize_file(saved, kOperationalArchive.start + 2 * kBlockSize + 100);
  while (load.Running()) load.Tick();
  EXPECT_EQ(load.Code(), LoadCode::ShortRead);
  EXPECT_EQ(messages.shown.back().second, "Ошибка чтения!!!"_cp);
  // All time rows are shown, but the last operational row stays the ditto mark and no image file
  // is made.
  EXPECT_EQ(tables.time.Cell(1, 2048), "01.01.2000 02:00");
  EXPECT_EQ(tables.operational.Cell(6, 1536), kDitto);
  EXPECT_FALSE(fs::exists(files.ImageFile()));
}

TEST_F(FileLoadTest, SavedAndReopenedFileShowsTheSameData) {
  const fs::path first = folder.path() / "first.zt";
  test::WriteBytes(first, image);
  ASSERT_EQ(Load(first), LoadCode::None);
  const ArchiveTables before = tables;
  const DecodedImage decodedBefore = decoded;
  const fs::path second = folder.path() / "second.zt";
  // The second file is a copy of the image the first load wrote, so both loads must give the same
  // header and every cell.
  ASSERT_TRUE(CopyOverFile(second, files.ImageFile(), messages));
  ASSERT_EQ(Load(second), LoadCode::None);
  EXPECT_EQ(decoded.header, decodedBefore.header);
  for (std::size_t r = 0; r < tables.time.RowCount(); ++r)
    for (std::size_t c = 0; c < tables.time.ColumnCount(); ++c) ASSERT_EQ(tables.time.Cell(c, r), before.time.Cell(c, r));
  for (std::size_t r = 0; r < tables.operational.RowCount(); ++r)
    for (std::size_t c = 0; c < tables.operational.ColumnCount(); ++c)
      ASSERT_EQ(tables.operational.Cell(c, r), before.operational.Cell(c, r));
}

TEST_F(FileLoadTest, InMemoryDecodeGivesWhatTheLoadGives) {
  const fs::path saved = folder.path() / "a.zt";
  test::WriteBytes(saved, image);
  ASSERT_EQ(Load(saved), LoadCode::None);
  DecodedImage inMemory;
  ArchiveTables inMemoryTables;
  // DecodeImage decodes a whole image held in memory in one call, without files or ticks.
  ASSERT_TRUE(DecodeImage(image, inMemory, inMemoryTables, log));
  EXPECT_EQ(inMemory.header, decoded.header);
  for (std::size_t r = 0; r < tables.operational.RowCount(); ++r)
    ASSERT_EQ(inMemoryTables.operational.Cell(6, r), tables.operational.Cell(6, r));
  EXPECT_EQ(inMemoryTables.time.Cell(1, 1), "01.01.2000 01:00");

  // An image one byte short is refused and leaves the header reset.
  EXPECT_FALSE(DecodeImage(image.substr(0, kImageSize - 1), inMemory, inMemoryTables, log));
  EXPECT_EQ(inMemory.header[kHeaderSerial], kDitto);
  // A corrupted parameter block is refused too, leaving the tables reset.
  image[kParameterBlock.start] ^= 1;
  EXPECT_FALSE(DecodeImage(image, inMemory, inMemoryTables, log));
  EXPECT_EQ(inMemoryTables.time.Cell(1, 1), kDitto);
}

}  // namespace
}  // namespace zt
