// The layout of an SQLite database file's pages (see database_pages.h).
#include "database_pages.h"

#include <algorithm>

namespace dbpages {

// Pages count from 1, so page 3 of 4096-byte pages starts at byte 8192; on page 1 the file's
// 100-byte header comes first, so the page header starts at 100.
PageLayout Layout(const std::vector<uint8_t>& db, size_t pageSize, size_t page) {
  PageLayout layout;
  const size_t base = (page - 1) * pageSize;
  const size_t end = std::min(db.size(), base + pageSize);
  layout.head = base + (page == 1 ? 100 : 0);
  // Fewer than 12 bytes left for a header, or a type byte that is not one of the four b-tree
  // kinds, gives a layout with btree false and nothing listed.
  if (layout.head + 12 > end) return layout;
  const uint8_t type = db[layout.head];
  if (type != 0x02 && type != 0x05 && type != 0x0A && type != 0x0D) return layout;
  layout.btree = true;
  layout.tableLeaf = type == 0x0D;
  const size_t cells = db[layout.head + 3] << 8 | db[layout.head + 4];
  // Interior pages (0x02, 0x05) carry a 4-byte right-child pointer, so their pointer array starts
  // 12 bytes in; leaves start it at 8.
  const size_t pointers = layout.head + (type == 0x02 || type == 0x05 ? 12 : 8);
  layout.pointersEnd = std::min(end, pointers + 2 * cells);
  const size_t content = db[layout.head + 5] << 8 | db[layout.head + 6];
  // SQLite stores a content start of 65536 as 0.
  layout.contentStart = base + (content == 0 ? 65536 : content);
  for (size_t i = 0; i < cells && pointers + 2 * i + 2 <= end; ++i) {
    const size_t cell = base + (db[pointers + 2 * i] << 8 | db[pointers + 2 * i + 1]);
    // A cell with fewer than 16 bytes of the page after it is left out, but the later pointers are
    // still read.
    if (cell + 16 > end) continue;
    layout.cells.push_back(cell);
    if (!layout.tableLeaf) continue;
    size_t at = cell;
    // Steps over the payload-length and row-number varints: a byte with its high bit set continues
    // the varint, at most 9 bytes each, never past the page's end.
    for (int varint = 0; varint < 2; ++varint) {
      int length = 1;
      while (at < end && (db[at++] & 0x80) && length++ < 9) {
      }
    }
    if (at + 16 <= end) layout.recordHeaders.push_back(at);
  }
  return layout;
}

}  // namespace dbpages
