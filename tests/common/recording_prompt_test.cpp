// The recording prompt of the window tests: it answers from its script,
// records what was asked, and fails the test, naming both sides, for a
// prompt it does not expect and for a scripted prompt nobody asked.
#include "recording_prompt.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Six prompts are scripted and then asked in the same order; each is answered from its entry and
// recorded.
TEST(RecordingPrompt, AnswersFromTheScriptAndRecords) {
  RecordingPrompt prompt;
  prompt.ExpectQuestion(true, u8"Czy zamknąć aplikację?");
  // Scripted without text, and met below by a question whose text is "?", with no failure
  // expected.
  prompt.ExpectQuestion(false);
  prompt.ExpectNotice();
  prompt.ExpectFileToOpen("/media/dunmar.dat");
  prompt.ExpectFileToSave("");  // cancelled
  prompt.ExpectDirectory("/tmp/out");

  // The caption is not given here, yet the record holds "Pytanie" with the question icon.
  EXPECT_TRUE(prompt.AskQuestion(nullptr, wxString::FromUTF8("Czy zamknąć aplikację?")));
  EXPECT_FALSE(
      prompt.AskYesNo(nullptr, "?", wxString::FromUTF8("Ostrzeżenie/Pytanie"), PromptIcon::kQuestion));
  prompt.Tell(nullptr, wxString::FromUTF8("Problem z utworzeniem podglądu."), wxString::FromUTF8("Podgląd"),
              PromptIcon::kPlain);
  EXPECT_EQ(prompt.AskFileToOpen(nullptr, wxString::FromUTF8("Wybierz katalog nośnika kopii"), "/media", "",
                                 "dat", "Pliki danych (*.dat)|*.dat"),
            "/media/dunmar.dat");
  EXPECT_EQ(
      prompt.AskFileToSave(nullptr, wxString::FromUTF8("Podaj nazwę"), "", "", "", "Pliki PDF (*.pdf)|*.pdf"),
      "");
  EXPECT_EQ(prompt.AskDirectory(nullptr, "Katalog", "/home"), "/tmp/out");
  // Every scripted entry was used, so none is left to be reported.
  EXPECT_EQ(prompt.Pending(), 0u);

  // The records follow the order of the calls, so index i is the i-th prompt asked.
  const std::vector<PromptRecord>& asked = prompt.Asked();
  ASSERT_EQ(asked.size(), 6u);
  EXPECT_EQ(asked[0].caption, "Pytanie");
  EXPECT_EQ(asked[0].icon, PromptIcon::kQuestion);
  EXPECT_EQ(asked[1].caption, wxString::FromUTF8("Ostrzeżenie/Pytanie"));
  EXPECT_EQ(asked[2].kind, PromptKind::kNotice);
  EXPECT_EQ(asked[2].icon, PromptIcon::kPlain);
  EXPECT_EQ(asked[3].kind, PromptKind::kFileToOpen);
  EXPECT_EQ(asked[3].defaultDir, "/media");
  EXPECT_EQ(asked[3].defaultExt, "dat");
  EXPECT_EQ(asked[3].wildcard, "Pliki danych (*.dat)|*.dat");
  EXPECT_EQ(asked[4].kind, PromptKind::kFileToSave);
  // The directory prompt's starting path lands in defaultDir, just as the file prompts' directory
  // does.
  EXPECT_EQ(asked[5].defaultDir, "/home");
}

TEST(RecordingPrompt, HelpersUseTheUsualCaptionsAndIcons) {
  RecordingPrompt prompt;
  // Each helper below is a notice, so it uses up one notice entry.
  for (int i = 0; i < 3; ++i) prompt.ExpectNotice();
  prompt.ShowError(nullptr, "a");
  prompt.ShowWarning(nullptr, "b");
  prompt.ShowInformation(nullptr, "c");
  const struct {
    const char* caption;
    PromptIcon icon;
  } expected[] = {{u8"Błąd", PromptIcon::kError},
                  {u8"Ostrzeżenie", PromptIcon::kWarning},
                  {"Informacja", PromptIcon::kInformation}};
  ASSERT_EQ(prompt.Asked().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(prompt.Asked()[i].caption, wxString::FromUTF8(expected[i].caption));
    EXPECT_EQ(prompt.Asked()[i].icon, expected[i].icon);
  }
}

// Each case leaves exactly one failure whose text names what went wrong.
TEST(RecordingPrompt, UnexpectedOrUnaskedPromptsFailTheTest) {
  // With nothing scripted, the question is answered No and the failure counts prompts from 1.
  EXPECT_NONFATAL_FAILURE(
      {
        RecordingPrompt prompt;
        EXPECT_FALSE(prompt.AskQuestion(nullptr, "Koniec?"));
      },
      "unexpected prompt 1: yes/no question [Pytanie] \"Koniec?\"");
  // The text is matched as a substring, so it may stop inside the caption of the notice that
  // ShowError made.
  EXPECT_NONFATAL_FAILURE(
      {
        RecordingPrompt prompt;
        prompt.ExpectQuestion(true);
        prompt.ShowError(nullptr, "zapis");
      },
      "prompt 1: expected yes/no question \"\", got notice [B");
  EXPECT_NONFATAL_FAILURE(
      {
        RecordingPrompt prompt;
        prompt.ExpectQuestion(true, "A?");
        EXPECT_FALSE(prompt.AskQuestion(nullptr, "B?"));  // a mismatch is answered No
      },
      "expected yes/no question \"A?\", got yes/no question [Pytanie] \"B?\"");
  // The prompt's kind is checked too; a file to open where a file to save was scripted returns an
  // empty path.
  EXPECT_NONFATAL_FAILURE(
      {
        RecordingPrompt prompt;
        prompt.ExpectFileToSave("/tmp/r.txt");
        EXPECT_EQ(prompt.AskFileToOpen(nullptr, "Plik", "", "", "", ""), "");
      },
      "expected file to save");
  // No prompt is asked at all: the leftover entry is reported when the prompt is destroyed at the
  // end of the block.
  EXPECT_NONFATAL_FAILURE(
      {
        RecordingPrompt prompt;
        prompt.ExpectNotice("Plik zapisany.");
      },
      "scripted prompt never asked: notice \"Plik zapisany.\"");
}

}  // namespace
