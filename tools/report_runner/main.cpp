// report_runner: builds a periodic report from a data file and prints the
// result code, the title and the report lines as UTF-8 (see reportrunner.h
// for the request file and the printed form). A development tool.
//
//   report_runner [--input NAME] [--class NAME] [--flags BITS] DATAFILE REQUEST.json
//
// --class and --flags override the request's className and flagsValue.
// Exit status 0 when the report was built, 1 when the device refused it, 2
// on a usage or input error.
#include "defaultinputs.h"
#include "reportrunner.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return 2;
  runner::RegisterDefaultInputs();

  wxString inputName, className, flags;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--input" || arg == "--class" || arg == "--flags") && i + 1 < argc) {
      const wxString value = wxString::FromUTF8(argv[++i]);
      if (arg == "--input") inputName = value;
      if (arg == "--class") className = value;
      if (arg == "--flags") flags = value;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) {
    std::cerr << "usage: report_runner [--input NAME] [--class NAME] [--flags BITS] DATAFILE REQUEST.json\n";
    return 2;
  }
  std::ifstream in(positional[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << positional[1] << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  runner::RunnerRequest request;
  wxString error;
  if (!runner::ParseRequest(text.str(), request, error)) {
    std::cerr << error.utf8_str().data() << "\n";
    return 2;
  }
  if (!className.empty()) request.entry.className = className;
  if (!flags.empty())
    request.entry.flags = static_cast<uint32_t>(std::strtoul(flags.utf8_str().data(), nullptr, 0));
  const runner::ReportInput* input = nullptr;
  if (!inputName.empty()) {
    input = runner::FindInput(inputName);
    if (input == nullptr) {
      std::cerr << "unknown input " << inputName.utf8_str().data() << "\n";
      return 2;
    }
  }
  const runner::RunResult result = runner::RunFile(wxString::FromUTF8(positional[0].c_str()), request, input);
  std::cout << runner::FormatResult(result);
  if (result.code == -100) return 2;
  return result.code == 0 ? 0 : 1;
}
