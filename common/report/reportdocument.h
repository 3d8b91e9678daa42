// ReportDocument: what the archiver hands to its printout and print preview.
//
// An ordered list of items (text lines, images and break items), the images
// themselves, each stored once under a key and referred to by any number of
// items, and a flag that the document needs the wide (56-column) layout.
// While lines are added the document turns their printer control pairs into
// the text that is drawn and decides whether it is wide. The document is a
// value: the printout keeps its own copy, and the builder may discard its
// document after creating the printout.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

// The key of a stored image. Keys order by name (compared as UTF-16 code
// units), then by value as a signed number.
struct ReportImageKey {
  wxString name;
  int64_t value = 0;

  ReportImageKey() = default;
  ReportImageKey(const wxString& keyName, int64_t keyValue) : name(keyName), value(keyValue) {}

  bool operator<(const ReportImageKey& other) const;
  bool operator==(const ReportImageKey& other) const { return value == other.value && name == other.name; }
};

// One entry of a document, copied by value. An item is drawn as an image
// exactly when its key's name is not empty; its kind is then kLineOrImage.
struct ReportItem {
  // A text line or an image.
  static constexpr int32_t kLineOrImage = 0;
  // A break that separates documents: no layout starts a new page for it,
  // the printout gives it one empty line.
  static constexpr int32_t kBreak = 1;

  int32_t kind = kLineOrImage;
  // For an image: draw at its own pixel size (shrunk only when wider than a
  // column's text width) instead of scaled to that text width, which a
  // 640-pixel-wide image fills.
  bool naturalSize = false;
  // The line as it was added, control pairs included; for an image, its
  // caption.
  wxString text;
  // The text that is drawn: the converted line, or a copy of the caption.
  wxString displayText;
  // The stored image of an image item; empty name for lines and breaks.
  ReportImageKey image;

  bool IsImage() const { return !image.name.empty(); }
};

class ReportDocument {
 public:
  using ImageMap = std::map<ReportImageKey, wxImage>;

  ReportDocument() = default;
  ~ReportDocument() = default;
  ReportDocument(const ReportDocument&) = default;
  ReportDocument& operator=(const ReportDocument&) = default;

  // Adds one text item. Of the control pairs in `line`:
  // - ESC "W", ESC "B" and ESC "E" are removed and the drawn text, from the
  //   column where such a pair stood, is spaced out (every character followed
  //   by a blank). When more than one of the three occur, the last of W, B, E
  //   in that order decides where the spacing starts (at its first
  //   occurrence).
  // - ESC "!" is removed and makes the document wide; nothing is spaced for
  //   it.
  // - every other pair is removed; line ends stay.
  // A drawn text longer than 40 characters makes the document wide too.
  void AddLine(const wxString& line);
  void AddLines(const wxArrayString& lines);

  // Stores `image` under `key` (replacing an image stored under an equal key)
  // and adds an image item referring to it, with the caption as text and
  // drawn text.
  void AddImageItem(const wxImage& image, const ReportImageKey& key, const wxString& caption,
                    bool naturalSize);

  // Adds an image item for an image stored earlier under `key`, storing
  // nothing. Callers check HasImage first, so a graphic that recurs in many
  // documents is stored once. The key must have a name.
  void AddImageRefItem(const ReportImageKey& key, const wxString& caption, bool naturalSize);

  bool HasImage(const ReportImageKey& key) const { return images_.count(key) != 0; }

  // The image stored under `key`, or an invalid image when there is none.
  wxImage GetImage(const ReportImageKey& key) const;

  // Adds a break item: kind kBreak, empty texts and key.
  void AddPageBreak();

  // Set by a line holding ESC "!" or a drawn line longer than 40 characters;
  // never cleared.
  bool IsWide() const { return wide_; }
  const std::vector<ReportItem>& GetItems() const { return items_; }
  const ImageMap& GetImages() const { return images_; }

 private:
  bool wide_ = false;
  std::vector<ReportItem> items_;
  ImageMap images_;
};
