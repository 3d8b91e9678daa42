// Image queries, report and dump files shared by the image devices.
#include "imagedevice.h"

#include "devicefiles.h"
#include "dumpfile.h"
#include "fmquorinqt.h"
#include "memorydamage.h"

#include <wx/filename.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Maps one hex digit of either case to its value, 0 to 15; any other character, the terminating
// NUL included, gives -1, which StoreHexBlock takes as a bad pair.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

wxString UnusableImageFileText(const wxString& path,
                               const std::function<wxString(const wxString&)>& deviceName) {
  std::string head;
  int64_t length = 0;
  // Only the first 4096 bytes and the file length are read. That is enough to guess the kind of
  // file, and the length is what the "too short" texts report.
  if (!ReadFileHead(path, 4096, head, length)) return wxString::FromUTF8("Nie można odczytać pliku.");
  const wxString advice = " " + DataFileAdvice();
  switch (GuessDataFileKind(head, length)) {
    case DataFileKind::kEmpty:
      return EmptyFileText();
    case DataFileKind::kRecordFile:
      return wxString::FromUTF8(
          u8"Plik zawiera rekordy pamięci fiskalnej kasy innego rodzaju, a nie obraz pamięci - wybrano "
          u8"niewłaściwy rodzaj urządzenia.");
    case DataFileKind::kEncryptedImage: {
      // A dump's payload is its length less the dump header. With the smallest memory of 0x40000
      // bytes, a payload one byte short counts as cut short, not as undecryptable.
      if (length - kDumpHeaderLength < kMemory256K) {
        const wxString className = EncryptedImageClassName(head);
        return wxString::FromUTF8(u8"Plik zapisanego obrazu pamięci") +
               (className.empty() ? wxString() : " (" + deviceName(className) + ")") +
               wxString::FromUTF8(u8" jest za krótki na obraz pamięci fiskalnej (") + ByteCount(length) +
               wxString::FromUTF8(u8") - jest niepełny.") + advice;
      }
      return wxString::FromUTF8(
          u8"Zapisanego obrazu pamięci nie można odczytać - plik jest uszkodzony albo zapisany z innym "
          "kluczem.");
    }
    case DataFileKind::kPlainImage:
      if (length < kMemory256K)
        return wxString::FromUTF8(u8"Plik jest za krótki na obraz pamięci fiskalnej (") + ByteCount(length) +
               wxString::FromUTF8(u8") - jest niepełny.") + advice;
      return wxString::FromUTF8(
          u8"Obraz pamięci w pliku jest niepełny lub uszkodzony (brak znacznika końca pamięci).");
    case DataFileKind::kOther:
      break;
  }
  // A file of no recognised kind can still carry a stored class name in its head. It is then
  // reported as an incomplete dump of that device, before the length test below.
  const wxString className = EncryptedImageClassName(head);
  if (!className.empty())
    return wxString::FromUTF8("Plik zapisanego obrazu pamięci (urządzenie ") + deviceName(className) +
           wxString::FromUTF8(") jest niepełny - ma ") + ByteCount(length) + "." + advice;
  // Files at least as long as the smallest image, but of no recognised kind, are said to hold no
  // image at all.
  if (length < kSmallestImageLength) return ShortFileText(length);
  return wxString::FromUTF8("Plik nie zawiera obrazu pamięci fiskalnej.");
}

wxString OtherDeviceDumpText(const wxString& devName) {
  return wxString::Format(
      wxString::FromUTF8(u8"Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju (%s) - "
                         u8"wybrano niewłaściwy rodzaj urządzenia."),
      devName);
}

wxString UnusableBlockText(int64_t deviceOffset) {
  return wxString::Format(
      wxString::FromUTF8(u8"Urządzenie odpowiada, ale jego odpowiedzi na odczyt bloku pamięci od adresu %lld "
                         u8"nie dają się użyć (błędna długość, brak danych lub znaki inne niż cyfry "
                         u8"szesnastkowe)"),
      static_cast<long long>(deviceOffset));
}

wxString LostCommunicationText() {
  return wxString::FromUTF8("Utrata komunikacji z urządzeniem lub błędny wybór urządzenia.");
}

wxString LostCommunicationModelText() {
  return wxString::FromUTF8("Utrata komunikacji z urządzeniem  lub błędny wybór urządzenia.");
}

ImageDevice::ImageDevice(const DeviceDesc& entry) : BaseDevice(entry) {}

wxString ImageDevice::GetUniqueNumber() const {
  // A fresh model is built from the current image and catalogue flags on every query, so a query
  // always reflects the image as it is now.
  FM_QuorinQT model(image, catalogEntry.flags);
  if (!model.IsValid()) return wxString();
  const wxString unique = model.GetUniqueNumber(-1);
  // A unique number that fails the text check is returned as empty, the same as an invalid model.
  return IsUniqueNumberText(unique) ? unique : wxString();
}

int ImageDevice::GetRecordCount() {
  FM_QuorinQT model(image, catalogEntry.flags);
  // The model's index size is narrowed to int; an invalid model counts as 0 records.
  return model.IsValid() ? static_cast<int>(model.IndexKeys().size()) : 0;
}

int ImageDevice::GetReportCount() {
  FM_QuorinQT model(image, catalogEntry.flags);
  return model.IsValid() ? model.GetReportCount() : 0;
}

DateRecord ImageDevice::GetFiscalisationDate() {
  FM_QuorinQT model(image, catalogEntry.flags);
  if (model.IsValid()) return model.GetFiscalisationDate();
  DateRecord cleared;
  DateRecordClear(cleared);
  return cleared;
}

int ImageDevice::ModelWorkMode() const {
  FM_QuorinQT model(image, catalogEntry.flags);
  return model.IsValid() ? model.GetWorkMode() : -1;
}

wxString ImageDevice::BuildReportLines(wxArrayString& lines, ReportRequest& request) {
  FM_QuorinQT model(image, catalogEntry.flags);
  return model.BuildReport(lines, request);
}

// The file is named by the current unique number, so an image whose number fails the check is
// saved with an empty one.
signed char ImageDevice::Save(const wxString& directory, bool overwrite) {
  const signed char result = SaveImageFile(directory, GetUniqueNumber(), overwrite, image, headerText,
                                           catalogEntry.className, dumpKey);
  // Only a malformed dump key sets the error text here; other failing results are passed on
  // without text.
  if (result == kImageSaveKeyMalformed) SetError(result, MalformedDumpKeyText());
  return result;
}

signed char ImageDevice::Load(const wxString& path) {
  // The error and the warning are cleared first, so nothing from an earlier load survives into
  // this one.
  SetError(0, wxString());
  loadWarning.clear();
  bool plain = false;
  // Captures this so that UnusableImageFileText can name the dump's device through the catalogue.
  const auto deviceName = [this](const wxString& name) { return CatalogueDeviceName(name); };
  LoadedImageNotes notes;
  signed char result = LoadImageFile(path, headerText, image, plain, dumpKey, &notes);
  switch (result) {
    case kImageLoadOk:
      break;
    case kImageLoadKeyMalformed:
      SetError(result, MalformedDumpKeyText());
      return result;
    case kImageLoadCannotOpen:
      SetError(result, wxString::FromUTF8("Nie można otworzyć pliku."));
      return result;
    case kImageLoadTooLarge:
      SetError(result, wxString::FromUTF8("Plik jest za duży na obraz pamięci fiskalnej."));
      return result;
    default:
      // Any other LoadImageFile result is explained from the file's own head and length.
      SetError(result, UnusableImageFileText(path, deviceName));
      return result;
  }
  // A dump saved by a device of another family, or of a device the
  // catalogue does not list, holds another memory layout; one whose class
  // name is no text was damaged.
  const auto refuse = [this](signed char code, const wxString& text) {
    // Refusing drops the loaded image and header, so a refused dump leaves the device empty.
    image = FMBlob();
    headerText.clear();
    SetError(code, text);
    return code;
  };
  // A plain image stores no class name, so only dumps are checked, and only when catalogue classes
  // have been set.
  if (!plain && HasCatalogueClasses()) {
    if (notes.className.empty()) return refuse(kImageLoadDamagedClass, DamagedClassNameText());
    const CatalogueClass* saved = FindCatalogueClass(notes.className);
    if (saved == nullptr) return refuse(kImageLoadOtherDevice, UnlistedDeviceDumpText(notes.className));
    if (!saved->ownFamily) return refuse(kImageLoadOtherDevice, OtherDeviceDumpText(saved->devName));
  }
  // No memory is smaller than the smallest image: a shorter file is cut
  // short, whichever family loads it.
  if (image.size < kMemory256K)
    return refuse(kImageLoadNoMemorySize, UnusableImageFileText(path, deviceName));
  // The header warning is kept only once the image has passed the family and size checks.
  loadWarning = notes.headerWarning;
  if (plain) {
    result = PreparePlainImage();
    if (result != kImageLoadOk) {
      SetError(result, UnusableImageFileText(path, deviceName));
      return result;
    }
    // The encrypted copy beside the plain image; its outcome is not the
    // load's.
    (void)SaveImageFile(wxFileName(path).GetPath(), GetUniqueNumber(), false, image, headerText,
                        catalogEntry.className, dumpKey);
  }
  // Loaded, but no image model answers from it, or its unique number is
  // none: what the file holds instead goes with the caller's message.
  const FM_QuorinQT model(image, catalogEntry.flags);
  // These two cases still return kImageLoadOk. The caller finds the problem only in errorText,
  // which is set directly rather than through SetError.
  if (!model.IsValid())
    errorText = UnusableImageFileText(path, deviceName);
  else if (!IsUniqueNumberText(model.GetUniqueNumber(-1)))
    errorText = DamagedUniqueNumberText(false);
  return kImageLoadOk;
}

signed char ImageDevice::PreparePlainImage() {
  // DetectMemorySize gives -1 when none of the memory sizes can be recognised in the image.
  return FM_QuorinQT::DetectMemorySize(image) == -1 ? kImageLoadNoMemorySize : kImageLoadOk;
}

void ImageDevice::StartImage(int size) {
  image.Resize(size);
  // Filling with 0xFF makes any block that is never stored read like unwritten memory.
  if (image.data != nullptr) std::memset(image.data, 0xFF, static_cast<size_t>(image.size));
}

bool ImageDevice::StoreHexBlock(const char* text, int offset, int count) {
  // The bound is written as offset > size - count so that offset + count cannot overflow. With a
  // size of 0x40000 and count 256, offset 0x3FF00 is accepted and 0x3FF01 is refused.
  if (text == nullptr || image.data == nullptr || offset < 0 || count < 0 || offset > image.size - count)
    return false;
  // Bytes are decoded into a temporary buffer first, so a bad pair part-way through leaves the
  // image unchanged.
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int hi = HexValue(text[2 * i]);
    // The low digit is read only when the high one is valid. A NUL in the high position therefore
    // stops the decode before the next character is read.
    const int lo = hi < 0 ? -1 : HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // For example, "A7" gives 10 << 4 | 7, which is 0xA7.
    bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(hi << 4 | lo);
  }
  // A count of 0 copies nothing and still reports success.
  if (count > 0) std::memcpy(image.data + offset, bytes.data(), bytes.size());
  return true;
}
