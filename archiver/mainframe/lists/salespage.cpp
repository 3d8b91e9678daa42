// Page "Sprzedaż" (see salespage.h).
#include "salespage.h"

#include "guiids.h"
#include "listrows.h"
#include "nkepreviewpozycja.h"
#include "nkestorage.h"
#include "rangecheck.h"
#include "uitext.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>

namespace {

// Search kinds of radio box 1015.
constexpr int kByRate = 0;

// Any nonzero flag draws the sale line on CancelledRowColour.
bool IsCancelled(const NKEStorageItemDesc& line) { return line.cancelled != 0; }

// A sale line is mostly one printed line of 40 columns: column "Linia"
// shows that whole in the list's font (its width taken as 40 digits', the
// digits being as wide as the letters on average), with the cell's margins.
constexpr int kPrinterColumns = 40;
constexpr int kCellMargins = 16;
// Lower bound in pixels for column "Linia", whatever the font's measure.
constexpr int kNarrowestLineColumn = 200;

// Measures 40 zeros in the list's font and adds the margins. With 7-pixel digits that is 280 + 16
// = 296. With 4-pixel digits it is 160 + 16 = 176, which is raised to 200.
int PrintedLineColumnWidth(const wxListCtrl* list) {
  const int text = list->GetTextExtent(wxString('0', kPrinterColumns)).x;
  return std::max(kNarrowestLineColumn, text + kCellMargins);
}

// Destroy follows ShowLine at once, so the dialog lives only while ShowLine runs.
void ShowInPreview(wxWindow* parent, const wxString& text) {
  NKEPreviewPozycja* dialog = new NKEPreviewPozycja(parent);
  dialog->ShowLine(text);
  dialog->Destroy();
}

}  // namespace

// The row sources hold references to the state's vectors. The lists therefore always draw the
// current goods and sale lines; nothing is copied into the controls.
SalesPage::SalesPage(const ListPagesContext& context, SalesQueryState& state, int& useDates)
    : context_(context),
      state_(state),
      useDates_(useDates),
      lineViewer_(ShowInPreview),
      goodsRows_(state.goods, GoodsCellText),
      saleLineRows_(state.saleLines, SaleLineCellText, IsCancelled) {
  // All four parts of the context are required; each control lookup below also asserts that its id
  // exists with the expected class.
  assert(context_.frame && context_.prompt && context_.docTypes && context_.selectedVolume);
  wxWindow* frame = context_.frame;
  searchKind_ = FindFrameControl<wxRadioBox>(frame, ID_SEARCH_KIND);
  vatRate_ = FindFrameControl<wxChoice>(frame, ID_VAT_RATE);
  goodsFilter_ = FindFrameControl<wxTextCtrl>(frame, ID_GOODS_FILTER);
  dateFrom_ = FindFrameControl<wxDatePickerCtrl>(frame, ID_SALES_DATE_FROM);
  dateTo_ = FindFrameControl<wxDatePickerCtrl>(frame, ID_SALES_DATE_TO);
  useDatesCheck_ = FindFrameControl<wxCheckBox>(frame, ID_SALES_USE_DATES);
  includeCancelled_ = FindFrameControl<wxCheckBox>(frame, ID_INCLUDE_CANCELLED);
  goodsList_ = FindFrameControl<RowListCtrl>(frame, ID_GOODS_LIST);
  goodsList_->SetRowSource(&goodsRows_);
  saleLinesList_ = FindFrameControl<RowListCtrl>(frame, ID_SALE_LINES_LIST);
  saleLinesList_->SetRowSource(&saleLineRows_);
}

void SalesPage::Setup() {
  SetupLists();
  UpdateSalesFilterState();
}

void SalesPage::SetupLists() {
  goodsList_->AppendColumn(TR("Towar"), wxLIST_FORMAT_LEFT, 350);
  goodsList_->AppendColumn(TR("Stawka"), wxLIST_FORMAT_CENTRE, 65);
  goodsList_->AppendColumn(TR(L"Ilość pozycji"), wxLIST_FORMAT_RIGHT, 100);

  saleLinesList_->AppendColumn(TR("Data"), wxLIST_FORMAT_LEFT, 135);
  saleLinesList_->AppendColumn(TR("Par."), wxLIST_FORMAT_LEFT, 80);
  saleLinesList_->AppendColumn(TR("VAT"), wxLIST_FORMAT_CENTRE, 40);
  saleLinesList_->AppendColumn(TR("Linia"), wxLIST_FORMAT_LEFT, PrintedLineColumnWidth(saleLinesList_));
  saleLinesList_->AppendColumn(TR(L"Nośnik"), wxLIST_FORMAT_LEFT, 65);
  saleLinesList_->AppendColumn(TR("Towar"), wxLIST_FORMAT_LEFT, 200);
  // Width 0 keeps this column out of sight; its text is reached by activating a row.
  saleLinesList_->AppendColumn(TR("Linia-NF"), wxLIST_FORMAT_LEFT, 0);
}

bool SalesPage::IsCashRegisterSelected() const { return NamesCashRegister(context_.selectedVolume()); }

bool SalesPage::QueryGoodsSummary() {
  wxWindow* parent = context_.frame;
  if (!IsCashRegisterSelected()) {
    prompt().ShowInformation(
        parent, wxString::FromUTF8("Musisz wskazać kasę poprzez wybór nośnika z listy z lewej strony."));
    return false;
  }
  const bool useDates = useDatesCheck_->GetValue();
  // Date order is checked only when the dates are used.
  if (useDates && !CheckDateOrder(dateFrom_->GetValue(), dateTo_->GetValue(), prompt(), parent)) return false;

  const wxString uniqnum = context_.selectedVolume().uniqnum;
  RangeCheck range;
  range.dateFrom = dateFrom_->GetValue();
  range.dateTo = dateTo_->GetValue();
  range.useDates = useDates;
  // The dates the check left in `range` reach the state before `go` is tested. A refused check
  // therefore still stores them, but only a passed one writes them back to the pickers.
  const bool go = CheckRangeAgainstVolumes(uniqnum, range, state_.complete, prompt(), parent);
  state_.dateFrom = range.dateFrom;
  state_.dateTo = range.dateTo;
  if (!go) return false;
  dateFrom_->SetValue(state_.dateFrom);
  dateTo_->SetValue(state_.dateTo);

  const int searchKind = searchKind_->GetSelection();
  // Only search by rate may go without a name filter. For example, another search kind with an
  // empty filter stops here, and the lists stay untouched.
  if (searchKind != kByRate && !NameFilterHasText(goodsFilter_->GetValue())) {
    prompt().ShowInformation(parent, wxString::FromUTF8("Musisz podać filtr nazwy towaru!"));
    return false;
  }

  // The query's conditions are stored only after every check has passed; the sale-line queries
  // read them from here.
  state_.uniqnum = uniqnum;
  state_.includeCancelled = includeCancelled_->GetValue();
  state_.searchKind = searchKind;
  state_.nameFilter = goodsFilter_->GetValue();
  state_.rate = vatRate_->GetSelection();
  useDates_ = useDates ? 1 : 0;
  // Both lists are emptied (and their rows let go) before the query.
  ClearGoodsList();
  ClearSaleLinesList();

  int code = NKE_OK;
  {
    // TakeShown is true when a box (for example, one from the range check) was shown since the
    // last call, so the whole frame is repainted. The busy state ends with the block, before any
    // error box.
    ListBusy busy(parent, context_.prompt->TakeShown());
    code = NKEStorage::GetPairList(state_.uniqnum, state_.dateFrom, state_.dateTo, state_.nameFilter,
                                   state_.rate, state_.searchKind, state_.includeCancelled, &state_.goods,
                                   useDates_ != 0);
    SortGoods(state_.goods, 0);
  }
  // A failed query still refills the list from whatever the goods vector holds, and the method
  // returns true.
  if (code != NKE_OK) prompt().ShowError(parent, FetchFailureText(code));
  FillGoodsSummaryList();
  return true;
}

void SalesPage::FillGoodsSummaryList() { ShowListRows(goodsList_, state_.goods.size()); }

void SalesPage::SortGoodsSummary(int column) { SortGoods(state_.goods, column); }

void SalesPage::GoodsColumnClicked(int column) {
  // A click outside any header column leaves the order as it is.
  if (column == -1) return;
  SortGoodsSummary(column);
  FillGoodsSummaryList();
}

void SalesPage::RefreshSaleLines() {
  const wxArrayInt selection = SelectedGoodsRows();
  if (selection.empty()) {
    // clang-format off
    prompt().ShowInformation(context_.frame, wxString::FromUTF8("Wybierz pozycje z zestawienia towarów w stawkach, dla których chcesz objerzeć pozycje sprzedaży!"));
    // clang-format on
    return;
  }
  // Sums the counts of the selected goods in long long, skipping indexes outside the goods. For
  // example, rows of 3000 and 2500 give 5500, and a question follows only if that exceeds
  // kLargeListLimit.
  long long sum = 0;
  for (int index : selection) {
    if (index >= 0 && static_cast<size_t>(index) < state_.goods.size()) sum += state_.goods[index].ilosc;
  }
  if (sum > kLargeListLimit &&
      !prompt().AskYesNo(context_.frame, LargeListQuestion(sum), LargeListCaption(), PromptIcon::kQuestion))
    return;
  QuerySaleLines(selection);
}

void SalesPage::QuerySaleLines(const wxArrayInt& selection) {
  ClearSaleLinesList();
  // The busy state is made only once a valid row is reached. It ends before each error box, since
  // the box would take the busy cursor, and is made again for the next row.
  std::optional<ListBusy> busy;
  for (int index : selection) {
    if (index < 0 || static_cast<size_t>(index) >= state_.goods.size()) continue;
    const NKEStoragePairDesc& goods = state_.goods[index];
    if (!busy) busy.emplace(context_.frame, context_.prompt->TakeShown());
    const int code =
        NKEStorage::GetItemsList(state_.uniqnum, state_.dateFrom, state_.dateTo, goods.towar, goods.stawka,
                                 state_.includeCancelled, &state_.saleLines, useDates_ != 0);
    if (code != NKE_OK) {
      busy.reset();
      prompt().ShowError(context_.frame, FetchFailureText(code));
    }
  }
  busy.reset();
  ShowListRows(saleLinesList_, state_.saleLines.size());
}

void SalesPage::SaleLineActivated(long item) {
  // The item must lie within both the list's item count and the state's sale lines.
  if (item < 0 || item >= saleLinesList_->GetItemCount() ||
      static_cast<size_t>(item) >= state_.saleLines.size())
    return;
  // The full printed lines (column "Linia-NF").
  lineViewer_(context_.frame, state_.saleLines[static_cast<size_t>(item)].parline);
}

void SalesPage::ClearGoodsList() { EmptyList(goodsList_, state_.goods); }

void SalesPage::ClearSaleLinesList() { EmptyList(saleLinesList_, state_.saleLines); }

void SalesPage::UpdateSalesFilterState() {
  const bool useDates = useDatesCheck_->GetValue();
  dateFrom_->Enable(useDates);
  dateTo_->Enable(useDates);
  // The rate choice is enabled only for search by rate.
  vatRate_->Enable(searchKind_->GetSelection() == kByRate);
}

wxArrayInt SalesPage::SelectedGoodsRows() const { return SelectedListRows(goodsList_); }

wxArrayInt SalesPage::SelectedSaleLineRows() const { return SelectedListRows(saleLinesList_); }
