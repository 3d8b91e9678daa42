// The archive of the list page tests: three generated media of two cash
// registers, imported once through the storage's add, and what their
// manifests say the archive must hold. Register LST1234567 has volume 1
// (closed, two days) and volume 2 (open, one day), both loaded; register
// INC7654321 has volume 2 loaded and volume 1 known only from the history
// (not loaded).
#pragma once

#include "test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace liststest {

// One document of a manifest.
struct Doc {
  std::string uniqnum;
  int volume = 0;
  std::string kind;  // receipt, invoice, daily_report, vat_change, ...
  int type = 0;      // 0 admin, 1 receipt, 2 invoice, 3 daily report
  int number = 0;
  std::string time;  // "YYYY-MM-DD HH:MM:SS"
  bool cancelled = false;
  std::string currency;  // daily reports: the summary's currency
};

// One sold item of a manifest.
struct Item {
  std::string uniqnum;
  int volume = 0;
  std::string name;  // as printed
  int vat = 0;
  std::string text;  // what a reader attaches to it (the stored sale line)
  int receipt = 0;
  bool invoice = false;
  bool cancelled = false;
  std::string time;
};

class ListsArchive {
 public:
  // Generates the media and imports them into <temp>/cache; `error` says
  // what failed.
  ListsArchive();
  std::string error;
  std::string CacheDir() const { return dir_ / "cache"; }
  std::string MediumDir(const std::string& name) const { return dir_ / name; }
  std::vector<Doc> docs;
  std::vector<Item> items;

 private:
  testsupport::TempDir dir_;
};

// The one archive of the test run, built on first use.
const ListsArchive& TheArchive();

// Output of the sqlite3 tool running the statements of `sql` on `db`.
std::string RunSql(const std::string& db, const std::string& sql);

}  // namespace liststest
