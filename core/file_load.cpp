/*
 * Reads a device-data file into the decoded image and the archive tables, one block per Tick. The
 * parameter block comes first, then every time-archive block, then every operational-archive
 * block. Each tick clears and then sets the header-written and rows-written results, so a caller
 * sees only that step's work. A stop request, failure or completion ends the load through Finish,
 * which closes the file and shows the code's message. LoadDataFile runs the whole load in one
 * call.
 */
#include "core/file_load.h"

#include "core/copy_over_file.h"
#include "core/cp1251.h"

namespace zt {

// None gives no message. A stop is reported as information, and each failure as an error.
std::optional<LoadMessage> LoadFinishMessage(LoadCode code) {
  switch (code) {
    case LoadCode::None: return std::nullopt;
    case LoadCode::Stopped: return LoadMessage{MessageKind::Information, "Чтение прервано"_cp};
    case LoadCode::OpenFailed: return LoadMessage{MessageKind::Error, "Ошибка открытия файла!!!"_cp};
    case LoadCode::ShortRead: return LoadMessage{MessageKind::Error, "Ошибка чтения!!!"_cp};
    case LoadCode::ParametersInvalid:
      return LoadMessage{MessageKind::Error, "Ошибка чтения программируемых параметров!!!"_cp};
  }
  return std::nullopt;
}

void PrepareLoad(DecodedImage& image, ArchiveTables& tables) {
  image.ResetHeader();
  ResetArchiveTables(tables);
}

FileLoad::FileLoad(DecodedImage& image, ArchiveTables& tables, ProtocolLog& log, Messages& messages,
                   WorkingFiles files, std::filesystem::path dataFile)
    : image_(image),
      messages_(messages),
      files_(std::move(files)),
      dataFile_(std::move(dataFile)),
      decoder_{image, tables, log} {}

// An empty data path means the working image file. A failed open finishes at once with OpenFailed,
// so running_ never becomes true.
void FileLoad::Start() {
  stopRequest_ = false;
  adopted_ = false;
  gauge_ = 0;
  if (!file_.Open(dataFile_.empty() ? files_.ImageFile() : dataFile_)) {
    Finish(LoadCode::OpenFailed);
    return;
  }
  running_ = true;
}

void FileLoad::Tick() {
  headerWritten_ = false;
  rowsWritten_.reset();
  if (!running_) return;
  // The stop is checked before any read, so a requested stop reads no further block.
  if (stopRequest_) {
    Finish(LoadCode::Stopped);
    return;
  }
  switch (step_) {
    case LoadStep::Parameters: StepParameters(); break;
    case LoadStep::TimeArchive:
      StepArchive(timeBlock_, kTimeBlockCount, kTimeArchive.start, ArchiveKind::Time, LoadStep::OperationalArchive);
      break;
    case LoadStep::OperationalArchive:
      StepArchive(operationalBlock_, kOperationalBlockCount, kOperationalArchive.start, ArchiveKind::Operational, LoadStep::Finished);
      // Once the last operational block is read, a named data file is copied over the image file
      // when adoptAsImage_ is set. adopted_ records whether the copy succeeded.
      if (step_ == LoadStep::Finished && !dataFile_.empty() && adoptAsImage_)
        adopted_ = CopyOverFile(files_.ImageFile(), dataFile_, messages_);
      break;
    case LoadStep::Finished: Finish(LoadCode::None); break;
    // A failed step reaches Finish on the following tick, with the code it stored.
    case LoadStep::Failed: Finish(error_); break;
  }
}

void FileLoad::StepParameters() {
  // The gauge counts one step per block attempted, the parameter block included.
  ++gauge_;
  error_ = LoadCode::None;
  if (file_.ReadBlock(kParameterBlock.start, block_) < kParameterBlock.size)
    error_ = LoadCode::ShortRead;
  else if (!DecodeParameterBlock(block_, image_, decoder_.formats))
    error_ = LoadCode::ParametersInvalid;
  step_ = error_ == LoadCode::None ? LoadStep::TimeArchive : LoadStep::Failed;
  // Even a refused block may have filled some of the header.
  headerWritten_ = true;
}

void FileLoad::StepArchive(std::uint16_t& counter, std::size_t blocks, std::uint16_t start, ArchiveKind kind,
                           LoadStep next) {
  ++gauge_;
  // Block offset is start plus kBlockSize times the counter; for counter 2 that is start +
  // 2·kBlockSize.
  if (file_.ReadBlock(start + kBlockSize * counter, block_) < kBlockSize) {
    error_ = LoadCode::ShortRead;
    step_ = LoadStep::Failed;
    return;
  }
  const bool time = kind == ArchiveKind::Time;
  const std::size_t first = time ? decoder_.timeRow : decoder_.operationalRow;
  if (time)
    decoder_.DecodeTimeBlock(block_);
  else
    decoder_.DecodeOperationalBlock(block_);
  const std::size_t after = time ? decoder_.timeRow : decoder_.operationalRow;
  // The rows span from the decoder's next row before decoding to one before its next row after.
  // For example, timeRow 10 before and 14 after reports rows 10..13.
  rowsWritten_ = LoadedRows{kind, first, after - 1};
  // The counter moves on only after a good block. When it reaches the archive's block count, the
  // load goes to the next step.
  if (++counter >= blocks) step_ = next;
}

void FileLoad::Finish(LoadCode code) {
  running_ = false;
  finished_ = true;
  code_ = code;
  file_.Close();
  if (const auto message = LoadFinishMessage(code)) messages_.Show(message->kind, message->text);
}

LoadCode LoadDataFile(FileLoad& load) {
  // If Start fails, Running is false, the loop never ticks, and the result is OpenFailed.
  load.Start();
  while (load.Running()) load.Tick();
  return load.Code();
}

}  // namespace zt
