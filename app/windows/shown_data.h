// The data the main window shows: the decoded header and both archive tables
// with their models. A window that changes them says so here, and the main
// window, which listens, redraws; no window needs to know another.
#pragma once

#include <QObject>
#include <cstddef>

#include "app/windows/archive_table_model.h"
#include "core/archive_kind.h"
#include "core/archive_table.h"
#include "core/device_image.h"

namespace zt::app {

class ShownData final : public QObject {
  Q_OBJECT

 public:
  ShownData(DecodedImage& image, ArchiveTables& tables);

  DecodedImage& Image() { return image_; }
  ArchiveTables& Tables() { return tables_; }
  ArchiveTableModel& Model(ArchiveKind kind) { return kind == ArchiveKind::Time ? timeModel_ : operModel_; }

  // What a window changed.
  void HeaderWritten() { emit HeaderChanged(); }
  void RowsWritten(ArchiveKind archive, std::size_t first, std::size_t last);
  // Both tables were reset or resized.
  void TablesWereReset();
  // found: the search found the recorder, so it may be read and written.
  void SearchEnded(bool found) { emit RecorderFound(found); }

 signals:
  void HeaderChanged();
  // Table rows first..last (1-based) of the archive were rewritten.
  void RowsChanged(zt::ArchiveKind archive, std::size_t first, std::size_t last);
  void TablesReset();
  void RecorderFound(bool found);

 private:
  DecodedImage& image_;
  ArchiveTables& tables_;
  ArchiveTableModel timeModel_;
  ArchiveTableModel operModel_;
};

}  // namespace zt::app
