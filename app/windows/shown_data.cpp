/*
 * Passes a window's change on: each method first updates the matching table model, then emits the
 * signal, so listeners redraw from models that are already current.
 */
#include "app/windows/shown_data.h"

namespace zt::app {

ShownData::ShownData(DecodedImage& image, ArchiveTables& tables)
    : image_(image), tables_(tables), timeModel_(tables.time), operModel_(tables.operational) {}

void ShownData::RowsWritten(ArchiveKind archive, std::size_t first, std::size_t last) {
  Model(archive).RowsChanged(first, last);
  emit RowsChanged(archive, first, last);
}

void ShownData::TablesWereReset() {
  timeModel_.TableReset();
  operModel_.TableReset();
  emit TablesReset();
}

}  // namespace zt::app
