// What the three memory-image devices (DevMurvaQT, DevOraviEJ, DevQuorinO)
// share: the image read byte for byte into an FMBlob, the queries and the
// report answered by an image model built afresh for every call, and the
// dump files in which the image is saved and loaded (dumpfile.h).
//
// States: EMPTY (no image) --read--> READ (image of the memory size, every
// block filled from an answer of the right length made of hex-digit pairs
// only) | FAILED (the blocks read before the failure kept, the others 0xFF,
// as unwritten memory is); EMPTY --Load--> LOADED.
#pragma once

#include "basedevice.h"
#include "devicefiles.h"
#include "dumpkey.h"
#include "fmblob.h"

#include <wx/string.h>

#include <functional>

#include <cstddef>
#include <vector>

// Memory sizes of the image devices.
constexpr int kMemory256K = 0x40000;
constexpr int kMemory512K = 0x80000;
constexpr int kMemory1M = 0x100000;
static_assert(kMemory256K == kSmallestImageLength,
              "the smallest memory is the one every family refuses below");

// Load results besides those of LoadImageFile: an image shorter than any
// memory (a plain image or a dump), or a plain image of no recognisable
// memory size (a file cut short); a dump saved by a device of another family or
// of a device the catalogue does not list; a dump whose stored class name
// is unreadable (kLoadDamagedClassName, devicefiles.h).
constexpr signed char kImageLoadNoMemorySize = -1;
constexpr signed char kImageLoadOtherDevice = -7;
constexpr signed char kImageLoadDamagedClass = kLoadDamagedClassName;

class ImageDevice : public BaseDevice {
 public:
  explicit ImageDevice(const DeviceDesc& entry);

  // The dump-key setting (caps.jz "dumpKey", dumpkey.h); the default key
  // until set. A malformed setting makes Save and Load return -5 with
  // MalformedDumpKeyText() in GetErrorText().
  void SetDumpKey(const DumpKey& key) { dumpKey = key; }

  const FMBlob& GetImage() const { return image; }

  // Image model (FM_QuorinQT with the catalogue flags) built for the call:
  // its unique number (last slot) when valid and a unique number
  // (IsUniqueNumberText, memorydamage.h), else empty; its daily-report
  // count, else 0; its fiscalisation date, else a cleared record.
  wxString GetUniqueNumber() const override;
  int GetReportCount() override;
  // The index entries the image model reads (0 when it is not valid).
  int GetRecordCount() override;
  DateRecord GetFiscalisationDate() override;

  // SaveImageFile (dumpfile.h) of the image into `directory`, named by the
  // unique number, with the header text and the catalogue class name.
  [[nodiscard]] signed char Save(const wxString& directory, bool overwrite) override;

  // LoadImageFile of `path`. With the catalogue's classes set
  // (SetCatalogueClasses), a dump whose header names a class of another
  // family is refused (kImageLoadOtherDevice, its device name in the text),
  // so is one that names a class the catalogue does not list (named as
  // stored), and one whose name is unreadable is damaged
  // (kImageLoadDamagedClass). An image shorter than the smallest memory is
  // refused (kImageLoadNoMemorySize); nothing is kept in either case. A plain
  // image is then prepared (PreparePlainImage; one of no recognisable memory
  // size is refused as cut short, kImageLoadNoMemorySize) and saved once more,
  // encrypted and named by its unique number, beside the loaded file unless
  // such a file exists; that save does not change the result, which is 0. A
  // failed load leaves in GetErrorText() what was wrong with the file; so
  // does a load of a file from which no image model answers or whose unique
  // number is none (result 0). A header file that was left out is named in
  // GetLoadWarning().
  [[nodiscard]] signed char Load(const wxString& path) override;

 protected:
  // FM_QuorinQT's work mode when the image is valid, else -1.
  int ModelWorkMode() const;

  wxString BuildReportLines(wxArrayString& lines, ReportRequest& request) override;

  // A plain image just loaded: 0, or a load result that ends the load. Here:
  // kImageLoadNoMemorySize when no memory size is recognised in it
  // (FM_QuorinQT::DetectMemorySize), as in a plain image cut short.
  virtual signed char PreparePlainImage();

  // Replaces the image by `size` bytes of 0xFF.
  void StartImage(int size);

  // Stores the bytes of `count` hex-digit pairs of `text` (at least 2 x
  // count characters) at image offset `offset`. All or nothing: false, the
  // image unchanged, when a pair is not two hex digits or the block does not
  // lie inside the image.
  [[nodiscard]] bool StoreHexBlock(const char* text, int offset, int count);

  FMBlob image;
  DumpKey dumpKey;
};

// "Plik zawiera zapisany obraz pamięci fiskalnej urządzenia innego rodzaju
// (DEVICE) - wybrano niewłaściwy rodzaj urządzenia."
wxString OtherDeviceDumpText(const wxString& devName);

// What is wrong with the file at `path` that gives no usable image, as far
// as its start and length tell: empty, a record file of the registers (a
// device of another kind), a dump that does not decrypt to an image, an
// image or a dump cut short, or no image at all; a file that is empty or cut
// short with what to do (DataFileAdvice, devicefiles.h). A dump cut short
// is named by its device: `deviceName` of the class name it stores.
wxString UnusableImageFileText(const wxString& path,
                               const std::function<wxString(const wxString&)>& deviceName);

// The error of a memory block that the device kept answering with data that
// cannot be used (a wrong length, characters that are not hex digits): the
// device answered, so this is no lost communication. `deviceOffset` is the
// block's address in the device's memory.
wxString UnusableBlockText(int64_t deviceOffset);

// "Przerwano..." and friends live in basedevice.h; the texts of lost
// communication used by the request devices:
// "Utrata komunikacji z urządzeniem lub błędny wybór urządzenia."
wxString LostCommunicationText();
// "Utrata komunikacji z urządzeniem  lub błędny wybór urządzenia." (two
// blanks before "lub", as the cash registers' model-code request has it)
wxString LostCommunicationModelText();
