// Helpers shared by the Qt Test suites: recorded message boxes, scripted file choosers, sample
// images and clicks on dialog controls by id.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "framework/dialog.h"

namespace quno::testing {

// Records every message box shown while it lives, instead of showing it.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  const QStringList& texts() const { return texts_; }
  void clear() { texts_.clear(); }

 private:
  QStringList texts_;
};

// Answers the file choosers with the given paths in turn (an empty path cancels).
class FileChooserScript {
 public:
  explicit FileChooserScript(QStringList answers = {});
  ~FileChooserScript();
  void push(const QString& answer) { answers_.append(answer); }
  int asked() const { return asked_; }

 private:
  QStringList answers_;
  int asked_ = 0;
};

// Full path of a file in samples/.
QString SamplePath(const QString& name);

// A fresh temporary folder for the current test, removed at exit.
QString TempDir();

// Loads a plane into the store as the current gray image (via a temporary 8-bit BMP file).
void LoadGrayImage(int width, int height, const std::vector<unsigned char>& samples);
// The store's current image as a gray plane.
std::vector<unsigned char> StoreGray();

// Clicks a control of a dialog's window with the mouse, by id.
void Click(fw::Dialog& dialog, int id);
// Replaces the text of an edit control.
void TypeText(fw::Dialog& dialog, int id, const QString& text);

}  // namespace quno::testing
