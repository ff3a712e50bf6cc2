// The results window: a dock of the main frame that lists the regions the active image window
// measured last (or their classes) as a sortable table. Selecting a row outlines that region in
// the image window; "复制" puts the table as shown on the clipboard as tab-separated text, and
// "保存为 CSV" writes the table as quno-cli writes it.
#pragma once

#include <QDockWidget>
#include <QPointer>
#include <memory>

class QLabel;
class QMdiArea;
class QPushButton;
class QTableWidget;

namespace quno {

class CQUNOView;
struct RegionResults;

class ResultsWindow : public QDockWidget {
  Q_OBJECT
 public:
  // Follows the area's active image window.
  ResultsWindow(QMdiArea* area, QWidget* parent);

  QTableWidget* table() const { return table_; }
  // The table as shown, header first, fields separated by tabs.
  QString TabSeparated() const;
  void Copy() const;
  // Asks for a file name and writes the CSV there; false when cancelled or not written (the user
  // has been told why).
  bool SaveCsv();

 private:
  void follow(CQUNOView* view);
  void fill();
  void fitWidth();
  void selectionChanged();

  QMdiArea* area_;
  QPointer<CQUNOView> view_;
  std::shared_ptr<const RegionResults> shown_;
  QMetaObject::Connection connection_;
  QLabel* caption_;
  QTableWidget* table_;
  QPushButton* copy_;
  QPushButton* save_;
};

}  // namespace quno
