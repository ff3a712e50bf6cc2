/*
 * Keeps a table in step with the measured regions of one followed image window. Activating another
 * window leads to follow, which moves the signal connection to the new view and calls fill; a
 * change of results in the followed view calls fill directly. The filled table and the shared
 * result object in shown_ belong together: a selected row is turned into a region number for the
 * view to outline. Copying reads the table's cells and so keeps the user's sorting, while saving
 * takes its text from the result object.
 */
#include "app/results_window.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"
#include "view/region_results.h"

namespace quno {

namespace {

// A cell that sorts by its number, not by its text.
class NumberItem : public QTableWidgetItem {
 public:
  NumberItem(const QString& text, double value) : QTableWidgetItem(text) {
    // The number is kept beside the text, at full value, for sorting and for finding a row's
    // region.
    setData(Qt::UserRole, value);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  }
  bool operator<(const QTableWidgetItem& other) const override {
    // As text "10" would come before "9"; as numbers 9 comes first.
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
  }
};

}  // namespace

ResultsWindow::ResultsWindow(QMdiArea* area, QWidget* parent)
    : QDockWidget(QStringLiteral("结果"), parent), area_(area) {
  setObjectName(QStringLiteral("resultsWindow"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  caption_ = new QLabel(QStringLiteral("还没有测量区域"), body);
  caption_->setObjectName(QStringLiteral("resultsCaption"));
  table_ = new QTableWidget(body);
  table_->setObjectName(QStringLiteral("resultsTable"));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->setSortingEnabled(true);
  copy_ = new QPushButton(QStringLiteral("复制"), body);
  copy_->setObjectName(QStringLiteral("resultsCopy"));
  save_ = new QPushButton(QStringLiteral("保存为 CSV"), body);
  save_->setObjectName(QStringLiteral("resultsSave"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy_);
  buttons->addWidget(save_);
  buttons->addStretch();
  layout->addWidget(caption_);
  layout->addWidget(table_);
  layout->addLayout(buttons);
  setWidget(body);
  connect(copy_, &QPushButton::clicked, this, &ResultsWindow::Copy);
  connect(save_, &QPushButton::clicked, this, &ResultsWindow::SaveCsv);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &ResultsWindow::selectionChanged);
  connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    // Without an active window (the frame inactive) the table stays with the last one.
    if (window) follow(qobject_cast<CQUNOView*>(window->widget()));
  });
  // No view is followed yet, so this sets the empty state with both buttons disabled.
  fill();
}

void ResultsWindow::follow(CQUNOView* view) {
  // Coming back to the same window stops here, so the sorting and the selected row survive.
  if (view == view_) return;
  // The view being left gets -1, the value that also stands for no selected row. view_ turns null
  // by itself when the view is destroyed.
  if (view_) view_->OutlineRegion(-1);
  // Otherwise the former view's new results would still refill the table and bring the dock up.
  disconnect(connection_);
  view_ = view;
  if (view) {
    connection_ = connect(view, &CQUNOView::regionResultsChanged, this, [this] {
      fill();
      // New results bring the window up, wherever the user docked it.
      if (shown_) {
        show();
        raise();
      }
    });
  }
  // Switching windows only refills the table; a dock the user closed stays closed until new
  // results arrive.
  fill();
}

void ResultsWindow::fill() {
  // Sharing ownership keeps these results valid for copying even after the view lets go of them.
  shown_ = view_ ? view_->regionResults() : nullptr;
  // With sorting on, a row could move as soon as its sort column is set, and its remaining cells
  // would land in another row.
  table_->setSortingEnabled(false);
  table_->clear();
  table_->setRowCount(0);
  copy_->setEnabled(shown_ != nullptr);
  save_->setEnabled(shown_ != nullptr);
  if (!shown_) {
    table_->setColumnCount(0);
    caption_->setText(QStringLiteral("还没有测量区域"));
    return;
  }
  const ResultTable& table = shown_->table;
  const QString file = view_->GetDocument() ? view_->GetDocument()->GetTitle() : QString();
  caption_->setText(shown_->classes
                        ? QStringLiteral("%1 的分类：%2 个区域，%3 类")
                              .arg(file)
                              .arg(shown_->regions.count)
                              .arg(shown_->classes->classCount)
                        : QStringLiteral("%1 的区域：%2 个").arg(file).arg(shown_->regions.count));
  table_->setColumnCount(static_cast<int>(table.header.size()));
  QStringList header;
  for (const std::string& name : table.header) header << QString::fromStdString(name);
  table_->setHorizontalHeaderLabels(header);
  table_->setRowCount(static_cast<int>(table.cells.size()));
  for (std::size_t r = 0; r < table.cells.size(); ++r) {
    for (std::size_t c = 0; c < table.cells[r].size(); ++c) {
      // The table takes ownership of each item. values must have the same shape as cells, since
      // both are indexed alike without a check.
      table_->setItem(
          static_cast<int>(r), static_cast<int>(c),
          new NumberItem(QString::fromStdString(table.cells[r][c]), table.values[r][c]));
    }
  }
  table_->resizeColumnsToContents();
  // Needs the final column widths, so it follows the resizing of the columns.
  fitWidth();
  // Sortable by a click on a column's header; until then the rows keep the table's own order.
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Turning sorting on sorts at once by the indicator's column, so the indicator has to be cleared
  // first.
  table_->setSortingEnabled(true);
}

// Wide enough for every column, as far as the frame lets it be.
void ResultsWindow::fitWidth() {
  auto* frame = qobject_cast<QMainWindow*>(parentWidget());
  if (!frame || isFloating()) return;
  // Room for the vertical scroll bar is counted even while it is hidden.
  int width = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < table_->columnCount(); ++c) width += table_->columnWidth(c);
  const QMargins margins = widget()->layout()->contentsMargins();
  width += margins.left() + margins.right();
  // At most half the frame: columns needing 900 pixels in a frame 1200 wide get 600, and the table
  // scrolls.
  frame->resizeDocks({this}, {std::min(width, frame->width() / 2)}, Qt::Horizontal);
}

void ResultsWindow::selectionChanged() {
  if (!view_ || !shown_) return;
  const QList<QTableWidgetItem*> selected = table_->selectedItems();
  int region = -1;
  for (const QTableWidgetItem* item : selected) {
    // The region is read from the cell, not from the row index, which no longer matches the
    // results once the table is sorted.
    if (item->column() == shown_->table.regionColumn) region = item->data(Qt::UserRole).toInt();
  }
  view_->OutlineRegion(region);
}

QString ResultsWindow::TabSeparated() const {
  QString text;
  QStringList fields;
  for (int c = 0; c < table_->columnCount(); ++c) {
    const QTableWidgetItem* item = table_->horizontalHeaderItem(c);
    // A missing item still gives an empty field, so later columns stay in line.
    fields << (item ? item->text() : QString());
  }
  text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (int r = 0; r < table_->rowCount(); ++r) {
    fields.clear();
    for (int c = 0; c < table_->columnCount(); ++c) {
      const QTableWidgetItem* item = table_->item(r, c);
      fields << (item ? item->text() : QString());
    }
    text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

void ResultsWindow::Copy() const {
  if (shown_) QGuiApplication::clipboard()->setText(TabSeparated());
}

bool ResultsWindow::SaveCsv() {
  if (!shown_ || !view_) return false;
  fw::FileRequest request;
  request.choice = fw::FileChoice::Save;
  request.caption = QStringLiteral("保存为 CSV");
  request.filter = QStringLiteral("CSV 文件 (*.csv)");
  request.defaultSuffix = QStringLiteral("csv");
  const QFileInfo image(view_->m_strFileName);
  // An image from "coins.bmp" suggests "coins_regions.csv" in the same folder, or
  // "coins_classes.csv" for classes. Without a file name no path is suggested.
  if (!view_->m_strFileName.isEmpty())
    request.startPath = image.dir().filePath(
        image.completeBaseName() +
        (shown_->classes ? QStringLiteral("_classes.csv") : QStringLiteral("_regions.csv")));
  const QString path = fw::ChooseFile(this, request);
  if (path.isEmpty()) return false;
  // The data goes to a temporary file that replaces the target only on commit, so a failed write
  // leaves an existing file as it was.
  QSaveFile file(path);
  const QByteArray csv = QByteArray::fromStdString(shown_->table.Csv());
  // The steps run in order and stop at the first failure; a short write counts as one.
  if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
    fw::MessageBox(this, QStringLiteral("不能写入文件 %1：%2").arg(path, file.errorString()),
                   fw::MessageIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace quno
