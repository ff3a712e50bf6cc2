// What goes wrong in the image store, as a value, and the questions it has for the user. The store
// itself shows nothing: it hands every question and every problem to the prompts installed with
// SetStorePrompts, which the program's windows provide (imagestore/store_prompts.h) and which say
// each problem in its own words. Needs Qt's GUI module only.
#pragma once

#include <QString>

#include "imagestore/file_io.h"

namespace quno {

struct StoreProblem {
  enum class Kind {
    None,
    OutOfMemory,          // a buffer of the store's could not be had
    CannotOpen,           // a file could not be read or decoded
    CannotSave,           // a file could not be encoded or written
    NotWritableAsBitmap,  // the image has no bitmap form (a size or a palette a bitmap cannot hold)
    // "保存" cannot write the image to its own file exactly (a lossy format such as JPEG, a
    // format that is only read such as GIF, PGM for a colour image) and asks for another name.
    NotExactInItsFormat
  };
  Kind kind = Kind::None;
  QString path;
  // Why: the file's own problem, or else the sentence of the image file library about its contents.
  FileProblem file = FileProblem::None;
  QString contents;

  explicit operator bool() const { return kind != Kind::None; }
  bool operator==(const StoreProblem&) const = default;
};

// What the store asks the user and tells them.
class StorePrompts {
 public:
  // A file to open, starting in a folder, or an empty name when the user cancelled.
  virtual QString FileToOpen(const QString& startFolder) = 0;
  // A name to save the current image under, starting at a path, or empty when cancelled.
  virtual QString FileToSave(const QString& startPath) = 0;
  // Whether to save an image whose file had an alpha channel without it.
  virtual bool SaveWithoutAlpha() = 0;
  // Whether to save the image at path in a lossy format (JPEG), so that the file will differ from
  // what is shown.
  virtual bool SaveLossily(const QString& path) = 0;
  virtual void Tell(const StoreProblem& problem) = 0;

 protected:
  ~StorePrompts() = default;
};

// The prompts the store asks through; null for none: the store then asks nobody (choosers are
// cancelled, an alpha channel is not given up, nothing is saved lossily) and tells nobody.
void SetStorePrompts(StorePrompts* prompts);
StorePrompts* GetStorePrompts();

}  // namespace quno
