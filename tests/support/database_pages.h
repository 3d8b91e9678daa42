// The layout of an SQLite database file's pages, for tests that damage a
// chosen part of an archive database: a page header, a cell, a record
// header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dbpages {

// Where the structure of page `page` (from 1) of the SQLite database
// `db` lies, when it is a b-tree page: its header (8 bytes, 12 on an
// interior page; after the file's 100-byte header on page 1), then a 2-byte
// pointer to each cell, free space, and the cells. A cell of a table's leaf
// page starts with the payload's length and the row number (varints), then
// the record: its header (the header's length, a serial type per column),
// then the values. Only cells and record headers with 16 bytes of the page
// after them are listed.
struct PageLayout {
  bool btree = false;
  bool tableLeaf = false;
  size_t head = 0;         // offset of the page header
  size_t pointersEnd = 0;  // end of the cell pointers
  size_t contentStart = 0;
  std::vector<size_t> cells;          // offsets of the cells
  std::vector<size_t> recordHeaders;  // of a table leaf's cells
};
PageLayout Layout(const std::vector<uint8_t>& db, size_t pageSize, size_t page);

}  // namespace dbpages
