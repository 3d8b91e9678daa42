// Test media for the medium tests: written by the medium generator
// (tools/medium_gen, an independent writer of the file formats) with the
// build's test keys, and summed up by the program's own checks.
#pragma once

#include <string>
#include <vector>

namespace mediumtest {

// Writes the medium `out` (a new directory) from `description`: the name of
// a file in tools/medium_gen/examples ("basic.json") or inline JSON text
// (starting with '{'), with the generator's damage switches. Returns the
// generator's error text, empty on success.
std::string Generate(const std::string& out, const std::string& description,
                     const std::vector<std::string>& damages = {});

// One medium of a batch.
struct Job {
  std::string out;
  std::string description;  // as for Generate
  std::vector<std::string> damages;
};

// Writes every medium of `jobs` in one generator run. Returns the
// generator's error text, empty on success.
std::string GenerateAll(const std::vector<Job>& jobs);

// The path of a test key file (medium_key1.pem, medium_key2.pem,
// medium_foreign.pem).
std::string KeyPath(const std::string& name);

// What the checks say of a medium, in the order the import applies them:
//   "id=<VolumeId> un=<unique number>" and, when it is 0,
//   " vol=<volume> flag=<flag word> code=<device code>"
//   " end=<end.sig check, '-' when absent> history=<history.dat check>"
//   " days=<VerifyDayFiles over numfrom..numto of current.dat> |"
//   then " <path below the register directory>=<check>" for every *.day
//   file, sorted by path.
std::string Outcome(const std::string& medium);

}  // namespace mediumtest
