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

 signals:
  void titleChanged(const QString& title);

 private:
  QString title_;
};

}  // namespace quno
