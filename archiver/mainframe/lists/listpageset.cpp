// The list pages of one main window (see listpageset.h).
#include "listpageset.h"

namespace {

// Each page gets its own copy of this context. The copies share the same frame, the set's
// BoxNotingPrompt, the dictionary and a copy of the tree-node function.
ListPagesContext Context(wxWindow* frame, BoxNotingPrompt& prompt, const NKEDocTypes& docTypes,
                         const std::function<NKEStorageVolDesc()>& selectedVolume) {
  ListPagesContext context;
  context.frame = frame;
  context.prompt = &prompt;
  context.docTypes = &docTypes;
  context.selectedVolume = selectedVolume;
  return context;
}

}  // namespace

// The pages bind to documentList, reportList, salesQuery and salesUseDates by reference. Those
// members are declared before the pages, so they are already built here.
ListPageSet::ListPageSet(wxWindow* frame, Prompt& prompt, const NKEDocTypes& docTypes,
                         const std::function<NKEStorageVolDesc()>& selectedVolume)
    : prompt_(prompt),
      documents(Context(frame, prompt_, docTypes, selectedVolume), documentList, reportList),
      sales(Context(frame, prompt_, docTypes, selectedVolume), salesQuery, salesUseDates) {}

void ListPageSet::Setup() {
  sales.Setup();
  documents.Setup();
}

void ListPageSet::ClearLists() { ClearListsNotOf(wxString()); }

void ListPageSet::ClearListsNotOf(const wxString& uniqnum) {
  // True when no register is given or the list holds another register's rows. For example, with
  // uniqnum "A", a reports list of "B" or one never filled (empty uniqnum) is cleared, while one
  // of "A" is kept.
  const auto other = [&uniqnum](const wxString& listed) { return uniqnum.empty() || listed != uniqnum; };
  // The goods and the sale lines come from one query, so they share its register and are cleared
  // together.
  if (other(salesQuery.uniqnum)) {
    sales.ClearSaleLinesList();
    sales.ClearGoodsList();
  }
  if (other(documentList.uniqnum)) documents.ClearDocumentList();
  if (other(reportList.uniqnum)) documents.ClearReportList();
}
