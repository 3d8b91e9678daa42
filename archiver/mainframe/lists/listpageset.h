// ListPageSet: the list pages of one main window together with the states
// they fill: page "Sprzedaż" (SalesPage with the sales query and its
// use-dates flag) and pages "Dokumenty" and "Raporty" (DocumentPages with
// the documents and reports lists). The main window owns one, calls Setup
// once it is built, and forwards its list handlers to `documents` and
// `sales`; the report commands read the states.
#pragma once

#include "documentpages.h"
#include "liststate.h"
#include "salespage.h"

#include <functional>

class ListPageSet {
  // The pages' prompt (listpages.h), before the pages that use it.
  BoxNotingPrompt prompt_;

 public:
  // `frame` (the generated main window or a window derived from it),
  // `prompt` and `docTypes` outlive the object; `selectedVolume` gives the
  // media tree's selected node (a default descriptor when none).
  ListPageSet(wxWindow* frame, Prompt& prompt, const NKEDocTypes& docTypes,
              const std::function<NKEStorageVolDesc()>& selectedVolume);
  ListPageSet(const ListPageSet&) = delete;
  ListPageSet& operator=(const ListPageSet&) = delete;

  // Once, when the window is built and its media tree filled: the columns
  // of the four lists, the "Rodzaj" choices, the enabled states of the
  // filters and the empty report details.
  void Setup();
  // Empties the four lists and releases their rows (the sale lines, the
  // goods, the documents, the reports; the report details with them).
  void ClearLists();
  // Empties the lists whose rows are of another register than `uniqnum`
  // (all of them for an empty one: no register chosen); a list of that
  // register keeps its rows, whichever of its volumes is chosen.
  void ClearListsNotOf(const wxString& uniqnum);

  DocumentListState documentList;  // page "Dokumenty"
  DocumentListState reportList;    // page "Raporty"
  SalesQueryState salesQuery;      // sales page
  int salesUseDates = 0;           // the sales dates applied at the last goods query

  DocumentPages documents;
  SalesPage sales;
};
