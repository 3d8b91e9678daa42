// The second protocol family's memory read (see devquorino.h).
#include "devquorino.h"

#include "cp1250.h"
#include "makerbinding.h"
#include "mazovia.h"

#include <wx/thread.h>

#include <cstring>

namespace {

constexpr int kBlock = 256;
constexpr int kBlockRepetitions = 5;  // 6 attempts per block
// An LBSERM result accepted as if it were 0.
constexpr int kLbsermTolerated = -25;
// The top five bits carry the port flags, so a speed touching them is not used.
constexpr uint32_t kSpeedFlagBits = 0xF8000000u;

// Splits at every comma and keeps empty pieces: "COM1,,8," gives "COM1", "", "8" and "", and the
// empty text gives one empty piece.
std::vector<wxString> Pieces(const wxString& text) {
  std::vector<wxString> pieces(1);
  for (const wxUniChar c : text) {
    if (c == ',')
      pieces.emplace_back();
    else
      pieces.back() << c;
  }
  return pieces;
}

// An index past the end reads as the empty text.
wxString Piece(const std::vector<wxString>& pieces, size_t i) {
  return i < pieces.size() ? pieces[i] : wxString();
}

}  // namespace

DevQuorinO::DevQuorinO(const DeviceDesc& entry, int fileMode) : ImageDevice(entry) {
  BindMakerLibraryForDevice(MakerLibrary::Quorin, fileMode);
}

int DevQuorinO::MemorySizeFor(uint32_t flags) { return (flags & FLAG_FM_1MEG) ? kMemory1M : kMemory512K; }

wxString DevQuorinO::PortName(const wxString& defParams) { return Piece(Pieces(defParams), 0); }

uint32_t DevQuorinO::PortSpeedWord(const wxString& defParams) {
  const std::vector<wxString> pieces = Pieces(defParams);
  unsigned long speed = 0;
  // Example: "COM2,19200,8,E,1,H," gives 19200 OR the hardware handshake and even parity bits; an
  // empty data-bits piece also counts as not 8.
  if (!Piece(pieces, 1).ToULong(&speed, 10) || speed < 1 || (speed & kSpeedFlagBits) != 0) speed = 9600;
  uint32_t word = static_cast<uint32_t>(speed);
  const wxString handshake = Piece(pieces, 5);
  const wxString parity = Piece(pieces, 3);
  if (handshake == "H") word |= QSL_HANDSHAKE_HARDWARE;
  if (handshake == "S") word |= QSL_HANDSHAKE_SOFTWARE;
  if (Piece(pieces, 2) != "8") word |= QSL_DATA_BITS_NOT_8;
  if (parity == "E") word |= QSL_PARITY_EVEN;
  if (parity == "O") word |= QSL_PARITY_ODD;
  return word;
}

// Always returns 0; the outcome is left in the error state that ReadDevice sets.
wxThread::ExitCode DevQuorinO::Entry() {
  const int size = MemorySizeFor(connectionEntry.flags);
  StartImage(size);
  progress = 0;
  // The port is closed before the read and after it, so the early returns in ReadDevice need no
  // closing of their own.
  g_quorin.Port_Close();
  ReadDevice();
  g_quorin.Port_Close();
  g_quorin.Port_LoggingStop();
  return 0;
}

// The failure of a memory read: the library's own text for its number, as
// the request libraries' errors are shown, with the number and the block.
wxString DevQuorinO::MemoryReadErrorText(int error, int offset) const {
  // The library may lack ErrorMessage; then, or when it gives no text, a fixed phrase stands in
  // for the meaning.
  const char* text = g_quorin.ErrorMessage != nullptr ? g_quorin.ErrorMessage(error) : nullptr;
  const wxString meaning = text != nullptr ? Cp1250ToString(text) : wxString();
  return wxString::Format(
      wxString::FromUTF8(u8"Błąd odczytu danych: %s (błąd %d przy odczycie bloku pamięci od adresu %d)"),
      meaning.empty() ? wxString::FromUTF8(u8"urządzenie nie przesłało bloku pamięci") : meaning, error,
      offset);
}

void DevQuorinO::ReadDevice() {
  // The port name is handed to the library in CP1250.
  const std::string port = StringToCp1250(PortName(connectionEntry.defParams));
  int r = g_quorin.Port_Open(port.c_str(), PortSpeedWord(connectionEntry.defParams));
  if (r != 0) {
    SetError(kReadNoDevice, wxString::FromUTF8("Port urządzenia niedostępny (nie można otworzyć)"));
    return;
  }
  QslCashRegisterStatus status{};
  r = g_quorin.GetStatus_CashRegister(&status);
  if (r != 0) {
    SetError(kReadNoDevice, wxString::Format(wxString::FromUTF8("Błąd odbioru statusu urządzenia: %d"), r));
    return;
  }
  r = g_quorin.LBSERM(3);
  // A failing LBSERM only stops the read when it is not -25 and the third status word is 0.
  if (r != 0 && r != kLbsermTolerated && status.word[2] == 0) {
    SetError(kReadNoDevice,
             wxString::Format(wxString::FromUTF8("Błąd ustawienia sposobu obsługi błędów: LBSERM %d"), r));
    return;
  }
  const char* header = nullptr;
  r = g_quorin.LBGETHDR(&header);
  if (r != 0) {
    SetError(kReadNoDevice, wxString::Format(wxString::FromUTF8("Błąd odczytu nagłówka: LBGETHDR: %d"), r));
    return;
  }
  // The header text is decoded from Mazovia.
  headerText = MazoviaToText(header);
  QslIdentity identity{};
  r = g_quorin.LBIDRQ(&identity);
  if (r != 0) {
    SetError(kReadNoDevice,
             wxString::Format(wxString::FromUTF8("Błąd odczytu wersji urządzenia: LBIDRQ: %d"), r));
    return;
  }

  // The block count follows the size StartImage gave the image.
  const int size = image.size;
  int offset = 0;
  int repetitionsLeft = kBlockRepetitions;
  while (offset <= size - kBlock) {
    // Cancellation is checked before every try, retries included.
    if (IsCancelRequested()) {
      SetCancelled();
      return;
    }
    const char* text = nullptr;
    r = g_quorin.SVCRDMEM(static_cast<uint32_t>(offset), kBlock, &text);
    const size_t length = (r == 0 && text != nullptr) ? std::strlen(text) : 0;
    // A block is stored whole or not at all: an error, a wrong length and a
    // pair that is not hex are failed tries alike.
    const bool stored = r == 0 && length == 2 * kBlock && StoreHexBlock(text, offset, kBlock);
    if (!stored) {
      // Post-decrement from 5 lets five retries through; the sixth failed try of one block reaches
      // the error below.
      if (repetitionsLeft-- > 0) continue;
      // The error names the call's failure first, then a wrong length, and otherwise characters
      // that are not hex.
      if (r != 0)
        SetError(kReadNoDevice, MemoryReadErrorText(r, offset));
      else if (length != 2 * kBlock)
        SetError(kReadNoDevice,
                 wxString::Format(wxString::FromUTF8("Błąd odczytu danych - błędny rozmiar rekordu: %d"),
                                  static_cast<int>(length)));
      else
        SetError(kReadNoDevice, wxString::FromUTF8("Błąd odczytu danych - niepoprawne znaki w rekordzie"));
      return;
    }
    offset += kBlock;
    // Each block gets its own five retries.
    repetitionsLeft = kBlockRepetitions;
    // Progress after each stored block: offset 262144 of 524288 is 50.
    progress = static_cast<int>(static_cast<double>(offset) / size * 100.0);
    wxThread::Yield();
  }
}
