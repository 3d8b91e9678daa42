// Binding the maker libraries: every stand-in binds, a missing library or a
// library lacking one name ends the program with exit code 1 after the
// message naming the file, binding happens once per family, and file mode
// binds nothing. The probe runs in a fresh directory holding exactly the
// libraries a case needs.
#include "dynlib.h"
#include "makerbinding.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

using testsupport::RunCommand;
using testsupport::TempDir;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

std::string Staged(const std::string& name) { return testsupport::StageDir() + "/" + name; }

std::string ReadText(const std::string& path) {
  const auto bytes = testsupport::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

const std::string kDunmarMessage =
    u8"Błąd krytyczny ładowania biblioteki libdunmar.so, aplikacja nie może kontynuować pracy";

struct ProbeRun {
  int exit = -1;
  std::string out;
  std::string err;
};

// Copies the probe and `libraries` (installed name -> source file, empty
// source: a file that is no library) into a fresh directory and runs the
// probe from another working directory.
ProbeRun RunProbe(const std::map<std::string, std::string>& libraries, const std::string& steps,
                  const std::string& env = "") {
  TempDir dir;
  EXPECT_EQ(RunCommand("cp '" + Env("BINDING_PROBE") + "' '" + (dir / "binding_probe") + "'"), 0);
  for (const auto& lib : libraries) {
    if (lib.second.empty()) {
      testsupport::WriteFileText(dir / lib.first, "not a shared library\n");
    } else {
      EXPECT_EQ(RunCommand("cp '" + lib.second + "' '" + (dir / lib.first) + "'"), 0);
    }
  }
  ProbeRun run;
  run.exit = RunCommand("cd / && env -u LD_LIBRARY_PATH " + env + " '" + (dir / "binding_probe") + "' " +
                            steps + " 2>'" + (dir / "stderr.txt") + "'",
                        &run.out);
  run.err = ReadText(dir / "stderr.txt");
  return run;
}

const std::map<std::string, std::string> AllThree() {
  return {{"libdunmar.so", Staged("libdunmar.so")},
          {"libvextal.so", Staged("libvextal.so")},
          {"libQuorinServiceLibrary.so", Staged("libQuorinServiceLibrary.so")}};
}

TEST(Binding, EveryStandInBindsOncePerFamily) {
  struct Case {
    const char* story;
    std::string steps;
    std::string out;
  } cases[] = {
      {"one device of each family", "dunmar vextal quorin", "opens=3 bound=111"},
      {"two reads of the record and the image cash registers share one bind", "dunmar dunmar vextal vextal",
       "opens=2 bound=110"},
      {"loading saved data binds nothing", "file", "opens=0 bound=000"},
      {"reading after loading binds then", "file quorin", "opens=1 bound=001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const ProbeRun run = RunProbe(AllThree(), c.steps);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, c.out + "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(Binding, MissingLibraryOrNameEndsTheProgramWithExitCode1) {
  auto without = [](const std::string& name) {
    auto libs = AllThree();
    libs.erase(name);
    return libs;
  };
  auto replaced = [](const std::string& name, const std::string& source) {
    auto libs = AllThree();
    libs[name] = source;
    return libs;
  };
  struct Case {
    const char* story;
    std::map<std::string, std::string> libraries;
    std::string steps;
    std::string file;
  } cases[] = {
      {"no libdunmar.so", without("libdunmar.so"), "dunmar", "libdunmar.so"},
      {"libdunmar.so lacks QEL_PopResponseValueCurrency, never called",
       replaced("libdunmar.so", Env("DEVSIM_NOCURRENCY")), "dunmar", "libdunmar.so"},
      {"libvextal.so is no library", replaced("libvextal.so", ""), "vextal", "libvextal.so"},
      {"no libQuorinServiceLibrary.so, after another family bound", without("libQuorinServiceLibrary.so"),
       "vextal quorin", "libQuorinServiceLibrary.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    const ProbeRun run = RunProbe(c.libraries, c.steps);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "");  // ended inside the step
    EXPECT_EQ(run.err, u8"Błąd krytyczny ładowania biblioteki " + c.file +
                           u8", aplikacja nie może kontynuować pracy\n");
  }
  // Without any library, loading a file still works.
  const ProbeRun file = RunProbe({}, "file");
  EXPECT_EQ(file.exit, 0);
}

TEST(Binding, TheFatalReporterShowsTheMessageBeforeTheEnd) {
  const ProbeRun run = RunProbe({}, "reporter dunmar");
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.out, "REPORTED: " + kDunmarMessage + "\n");
  EXPECT_EQ(run.err, "");
}

// The program's directory is searched first; the system's search only when
// the program's directory has no such file.
TEST(Binding, ProgramDirectoryComesFirst) {
  const std::string stagePath = "LD_LIBRARY_PATH='" + testsupport::StageDir() + "'";
  const ProbeRun fallback = RunProbe({}, "dunmar", stagePath);
  EXPECT_EQ(fallback.exit, 0) << fallback.err;
  EXPECT_EQ(fallback.out, "opens=1 bound=100\n");

  const ProbeRun shadowed = RunProbe({{"libdunmar.so", ""}}, "dunmar", stagePath);
  EXPECT_EQ(shadowed.exit, 1);
  EXPECT_EQ(shadowed.err, kDunmarMessage + "\n");
}

// BindLibrary resolves the rows in order and stops at the first name that
// does not resolve, leaving the later rows as they were.
TEST(Binding, BindLibraryStopsAtTheFirstMissingName) {
  void* first = nullptr;
  void* missing = reinterpret_cast<void*>(1);
  void* after = reinterpret_cast<void*>(2);
  const LibraryEntry table[] = {
      {"QEL_SetDebugLevel", &first},
      {"QEL_PopResponseValueCurrency", &missing},
      {"QEL_OpenDevice", &after},
  };
  EXPECT_FALSE(BindLibrary(wxString::FromUTF8(Env("DEVSIM_NOCURRENCY")), table, 3));
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(missing, reinterpret_cast<void*>(1));
  EXPECT_EQ(after, reinterpret_cast<void*>(2));

  EXPECT_TRUE(BindLibrary(wxString::FromUTF8(Staged("libdunmar.so")), table, 3));
  EXPECT_NE(missing, reinterpret_cast<void*>(1));
  EXPECT_NE(after, reinterpret_cast<void*>(2));
  EXPECT_FALSE(BindLibrary("libdoesnotexist.so", table, 3));
}

// The three tables: 28, 19 and 13 distinct names, every row with its own
// variable, and every staged stand-in exports exactly these names.
TEST(Binding, TablesNameEveryFunctionOnce) {
  const struct {
    MakerLibrary library;
    size_t rows;
  } tables[] = {{MakerLibrary::Dunmar, 28}, {MakerLibrary::Vextal, 19}, {MakerLibrary::Quorin, 13}};
  for (const auto& t : tables) {
    SCOPED_TRACE(std::string(MakerLibraryFileName(t.library).utf8_str()));
    size_t rows = 0;
    const LibraryEntry* table = MakerLibraryTable(t.library, &rows);
    ASSERT_EQ(rows, t.rows);
    std::set<std::string> names;
    std::set<void*> targets;
    for (size_t i = 0; i < rows; ++i) {
      names.insert(table[i].name);
      targets.insert(table[i].target);
    }
    EXPECT_EQ(names.size(), rows);
    EXPECT_EQ(targets.size(), rows);
    void* lib = SystemDynLibLoader().Open(
        wxString::FromUTF8(Staged(std::string(MakerLibraryFileName(t.library).utf8_str()))));
    ASSERT_NE(lib, nullptr);
    for (const std::string& name : names) {
      EXPECT_NE(SystemDynLibLoader().Symbol(lib, name.c_str()), nullptr) << name;
    }
    // ... and nothing else.
    std::string exported;
    ASSERT_EQ(RunCommand("nm -D --defined-only '" +
                             Staged(std::string(MakerLibraryFileName(t.library).utf8_str())) +
                             "' | awk '{print $3}' | sort",
                         &exported),
              0);
    std::string expected;
    for (const std::string& name : names) expected += name + "\n";
    EXPECT_EQ(exported, expected);
  }
  EXPECT_EQ(MakerLibraryFatalMessage(MakerLibrary::Dunmar), wxString::FromUTF8(kDunmarMessage.c_str()));
}

}  // namespace
