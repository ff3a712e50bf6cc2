// The document of an image window. It holds no data: the image lives in the image store and the
// view keeps the working copies.
#pragma once

#include <QObject>
#include <QString>

namespace quno {

class CQUNODoc : public QObject {
  Q_OBJECT
 public:
  explicit CQUNODoc(QObject* parent = nullptr) : QObject(parent) {}
  bool OnNewDocument() { return true; }
  const QString& GetTitle() const { return title_; }
  void SetTitle(const QString& title) {
    title_ = title;
    emit titleChanged(title);
  }
  // Whether the image shown differs from the file's: the window's title carries "*" and closing
  // asks first.
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified) {
    if (modified == modified_) return;
    modified_ = modified;
    emit modifiedChanged(modified);
  }

 signals:
  void titleChanged(const QString& title);
  void modifiedChanged(bool modified);

 private:
  QString title_;
  bool modified_ = false;
};

}  // namespace quno
