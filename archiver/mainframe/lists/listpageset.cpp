// The list pages of one main window (see listpageset.h).
#include "listpageset.h"

namespace {

ListPagesContext Context(wxWindow* frame, Prompt& prompt, const NKEDocTypes& docTypes,
                         const std::function<NKEStorageVolDesc()>& selectedVolume) {
  ListPagesContext context;
  context.frame = frame;
  context.prompt = &prompt;
  context.docTypes = &docTypes;
  context.selectedVolume = selectedVolume;
  return context;
}

}  // namespace

ListPageSet::ListPageSet(wxWindow* frame, Prompt& prompt, const NKEDocTypes& docTypes,
                         const std::function<NKEStorageVolDesc()>& selectedVolume)
    : documents(Context(frame, prompt, docTypes, selectedVolume), documentList, reportList),
      sales(Context(frame, prompt, docTypes, selectedVolume), salesQuery, salesUseDates) {}

void ListPageSet::Setup() {
  sales.Setup();
  documents.Setup();
}
