// A report too long for a message box on the screen: the text as it stands, in a fixed-width font
// so that its columns line up, scrolling in a box that fits the screen, with "复制" to put the
// whole text on the clipboard and "确定" to close.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace quno::fw {

class ReportBox : public QDialog {
  Q_OBJECT
 public:
  ReportBox(QWidget* parent, const QString& text, const QString& caption);
  const QString& text() const { return text_; }

  // Whether a box of this height, title bar included, fits the screen of widget.
  static bool FitsOnScreen(int height, const QWidget* widget);

 private:
  void SizeToText();

  QString text_;
  QPlainTextEdit* report_;
  QPushButton* copy_;
  QPushButton* ok_;
};

}  // namespace quno::fw
